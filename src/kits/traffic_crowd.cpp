#include "kits/traffic_crowd.h"

#include <recastnavigation/DetourCommon.h>

#include <algorithm>

#include "engine/navigation/nav_internals.h"
#include "platform/navigation.h"
#include "platform/random.h"
#include "platform/world.h"

namespace ark {
namespace {

constexpr float kAgentRadius = 0.4f;  // [Units: m]
constexpr float kAgentHeight = 1.8f;  // [Units: m]
constexpr int kWanderAttempts = 4;    // random points tried for one that keeps off
// Turns are rounded off and walkers that bunch are kept apart. No visibility shortcuts: along
// a sidewalk the path is straight already, and a shortcut's ray would ignore what crossing a
// road costs. Avoidance (low-quality sampling, plenty for people strolling) is added while
// anyone else is in range: alone, a walker has no one to step round and its path keeps it
// off the mesh's edges.
constexpr unsigned char kWalkFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_SEPARATION;
constexpr unsigned char kCompanyFlags = kWalkFlags | DT_CROWD_OBSTACLE_AVOIDANCE;

// Random numbers for Detour's point picking, from the world's seeded generator.
Random* picking = nullptr;
float PickRandom() {
  return picking ? picking->value() * 0.9999f : 0.5f;
}

dtQueryFilter AreaFilter(int area_mask) {
  dtQueryFilter filter;
  filter.setIncludeFlags(static_cast<unsigned short>(static_cast<unsigned>(area_mask) & 0xFFFFu));
  return filter;
}

}  // namespace

PedestrianCrowd& PedestrianCrowd::Of(World& world) {
  if (auto* existing = world.GetSystem<PedestrianCrowd>()) return *existing;
  return static_cast<PedestrianCrowd&>(
      world.AddSystem(std::make_unique<PedestrianCrowd>(Navigation::Get(world))));
}

bool PedestrianCrowd::Ready() {
  const dtNavMesh* mesh = NavigationInternals::Mesh(navigation_);
  if (!mesh) return false;
  if (crowd_ && mesh == mesh_) return true;
  crowd_.reset(dtAllocCrowd());
  if (!crowd_ || !crowd_->init(kMaxAgents, kAgentRadius, const_cast<dtNavMesh*>(mesh))) {
    crowd_.reset();
    return false;
  }
  // Pedestrians keep to sidewalks and grass; crossing a road costs them a detour's worth.
  dtQueryFilter* filter = crowd_->getEditableFilter(0);
  filter->setAreaCost(Navigation::GetAreaFromName("Road"), 8);
  // People strolling need few velocity samples to step round one another.
  dtObstacleAvoidanceParams avoidance = *crowd_->getObstacleAvoidanceParams(0);
  avoidance.adaptiveDivs = 5;
  avoidance.adaptiveRings = 2;
  avoidance.adaptiveDepth = 1;
  crowd_->setObstacleAvoidanceParams(0, &avoidance);
  mesh_ = mesh;
  ++generation_;
  agents_ = 0;
  slots_ = 0;
  return true;
}

int PedestrianCrowd::Add(Vec3 position, float speed) {
  if (!Ready()) return -1;
  dtCrowdAgentParams params{};
  params.radius = kAgentRadius;
  params.height = kAgentHeight;
  params.maxAcceleration = 4;
  params.maxSpeed = speed;
  // Others and walls this close are steered round: 3.2 m, over a second's warning for two
  // people walking at each other.
  params.collisionQueryRange = kAgentRadius * 8;
  params.separationWeight = 2;
  params.updateFlags = kCompanyFlags;
  params.obstacleAvoidanceType = 0;
  const int agent = crowd_->addAgent(&position.x, &params);
  if (agent >= 0) {
    ++agents_;
    slots_ = std::max(slots_, agent + 1);
  }
  return agent;
}

void PedestrianCrowd::Remove(int agent) {
  if (!crowd_ || !Agent(agent)) return;
  crowd_->removeAgent(agent);
  --agents_;
}

const dtCrowdAgent* PedestrianCrowd::Agent(int agent) const {
  if (!crowd_ || agent < 0 || agent >= crowd_->getAgentCount()) return nullptr;
  const dtCrowdAgent* found = const_cast<dtCrowd&>(*crowd_).getAgent(agent);
  return found && found->active ? found : nullptr;
}

bool PedestrianCrowd::Wander(int agent, Vec3 around, float radius, float search, int area_mask,
                             Random& random, const std::vector<Vec3>& avoid, float keep_off) {
  if (!Agent(agent)) return false;
  const dtNavMeshQuery* query = crowd_->getNavMeshQuery();
  const dtQueryFilter filter = AreaFilter(area_mask);
  const float extents[3] = {search, 4, search};
  dtPolyRef start = 0;
  float nearest[3];
  if (dtStatusFailed(query->findNearestPoly(&around.x, extents, &filter, &start, nearest)) ||
      !start)
    return false;
  auto kept_off = [&](const float* point) {
    for (const Vec3& place : avoid)
      if (glm::length(Vec2(point[0] - place.x, point[2] - place.z)) < keep_off) return false;
    return true;
  };
  for (int attempt = 0; attempt < kWanderAttempts; ++attempt) {
    dtPolyRef goal = 0;
    float point[3];
    picking = &random;
    const dtStatus status = query->findRandomPointAroundCircle(start, nearest, radius, &filter,
                                                               PickRandom, &goal, point);
    picking = nullptr;
    if (dtStatusFailed(status) || !goal) return false;
    if (kept_off(point)) return crowd_->requestMoveTarget(agent, goal, point);
  }
  return false;
}

Vec3 PedestrianCrowd::Position(int agent) const {
  const dtCrowdAgent* found = Agent(agent);
  if (!found) return {0, 0, 0};
  return Vec3{found->npos[0], found->npos[1], found->npos[2]} +
         Vec3{found->vel[0], found->vel[1], found->vel[2]} * pending_;
}

Vec3 PedestrianCrowd::Velocity(int agent) const {
  const dtCrowdAgent* found = Agent(agent);
  return found ? Vec3{found->vel[0], found->vel[1], found->vel[2]} : Vec3{0, 0, 0};
}

void PedestrianCrowd::Stop(int agent) {
  const dtCrowdAgent* found = Agent(agent);
  if (found && found->targetState != DT_CROWDAGENT_TARGET_NONE) crowd_->resetMoveTarget(agent);
}

bool PedestrianCrowd::Arrived(int agent, float distance) const {
  const dtCrowdAgent* found = Agent(agent);
  if (!found || found->targetState == DT_CROWDAGENT_TARGET_NONE ||
      found->targetState == DT_CROWDAGENT_TARGET_FAILED)
    return true;
  return dtVdist2D(found->npos, found->targetPos) <= distance;
}

void PedestrianCrowd::FixedStep(float dt) {
  pending_ += dt;
  if (pending_ < kUpdateInterval - dt * 0.5f) return;  // within half a step of it is on time
  if (crowd_ && agents_ > 0) {
    crowd_->update(pending_, nullptr);
    AvoidInCompany();
  }
  pending_ = 0;
  ++steps_;
}

// The neighbours found in this step decide whether the next one samples velocities round
// them: a tenth of a second late, with over a second's warning from the query range.
void PedestrianCrowd::AvoidInCompany() {
  for (int i = 0; i < slots_; ++i) {
    dtCrowdAgent* agent = crowd_->getEditableAgent(i);
    if (agent->active) agent->params.updateFlags = agent->nneis > 0 ? kCompanyFlags : kWalkFlags;
  }
}

}  // namespace ark
