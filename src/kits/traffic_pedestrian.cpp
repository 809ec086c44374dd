// Pedestrians: walks between random points of their area as agents of the world's crowd.

#include <algorithm>

#include "kits/traffic_crowd.h"
#include "kits/walker_math.h"
#include "platform/animation.h"
#include "platform/game_object.h"
#include "platform/navigation.h"
#include "platform/registry.h"
#include "platform/traffic.h"
#include "platform/transform.h"
#include "platform/world.h"

namespace ark {
namespace {

constexpr float kArrival = 1.0f;  // a target this close is reached [Units: m]
constexpr float kMaxRest = 3;     // longest pause between two walks [Units: s]
constexpr float kKeepOff = 8;     // how far it keeps from a parking place in use [Units: m]

bool Near(Vec3 at, const std::vector<Vec3>& places) {
  for (const Vec3& place : places)
    if (glm::length(walker::Flat(at - place)) < kKeepOff) return true;
  return false;
}

int AreaMask(const std::string& area) {
  const int index = Navigation::GetAreaFromName(area);
  return index < 0 ? kAllAreas : 1 << index;
}

}  // namespace

void Pedestrian::OnEnable() {
  limbs_.clear();
  for (Animator* animator : gameObject().GetComponentsInChildren<Animator>())
    if (animator->HasParameter("InputMagnitude"))
      limbs_.push_back({animator, animator->ParameterId("InputMagnitude")});
  Join();
}

void Pedestrian::OnDisable() {
  if (agent_ >= 0) PedestrianCrowd::Of(world()).Remove(agent_);
  agent_ = -1;
  speed_ = 0;
}

void Pedestrian::Join() {
  PedestrianCrowd& crowd = PedestrianCrowd::Of(world());
  agent_ = crowd.Add(transform().position(), walkSpeed);
  generation_ = crowd.generation();
  resting_ = 0;
  if (agent_ < 0) {
    LogInfo("finds no room in the crowd or no navigation mesh; it stands still");
    return;
  }
  Steer();
}

// Its velocity changes only when the crowd steps: so do its facing and its walk cycle's pace.
void Pedestrian::Steer() {
  const PedestrianCrowd& crowd = PedestrianCrowd::Of(world());
  steps_ = crowd.steps();
  const Vec3 velocity = walker::Flat(crowd.Velocity(agent_));
  speed_ = glm::length(velocity);
  if (speed_ > 0.1f) transform().SetRotation(LookRotation(velocity));
  Animate();
}

void Pedestrian::Update() {
  PedestrianCrowd& crowd = PedestrianCrowd::Of(world());
  if (agent_ >= 0 && crowd.generation() != generation_) Join();
  if (agent_ < 0) return;
  if (crowd.steps() != steps_) Steer();
  transform().SetPosition(crowd.Position(agent_));
  if (!crowd.Arrived(agent_, kArrival)) return;
  // Near enough: it stops there rather than creep on to the very point.
  crowd.Stop(agent_);
  // Parking places and loading bays in use are walked off, not rested on.
  static const std::vector<Vec3> none;
  AIContoller* traffic = AIContoller::manager;
  const std::vector<Vec3>& busy = traffic ? traffic->ActiveKeepClear() : none;
  resting_ -= time().deltaTime();
  if (resting_ > 0 && !Near(transform().position(), busy)) return;
  resting_ = random().Range(0.0f, kMaxRest);
  // Its own area first; with none in reach, anywhere walkable.
  const Vec3 at = transform().position();
  if (!crowd.Wander(agent_, at, wanderRadius, areaSearch, AreaMask(area), random(), busy, kKeepOff))
    crowd.Wander(agent_, at, wanderRadius, areaSearch, kAllAreas, random(), busy, kKeepOff);
}

void Pedestrian::Animate() {
  const float pace = std::clamp(speed_ / walkSpeed, 0.0f, 1.5f);
  for (const Limb& limb : limbs_)
    if (Animator* animator = limb.animator.get()) animator->SetFloat(limb.pace, pace);
}

ARK_REGISTER_COMPONENT(Pedestrian, {
  t.Field("area", &Pedestrian::area);
  t.Field("walkSpeed", &Pedestrian::walkSpeed);
  t.Field("wanderRadius", &Pedestrian::wanderRadius);
  t.Field("areaSearch", &Pedestrian::areaSearch);
})

}  // namespace ark
