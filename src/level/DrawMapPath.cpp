#include "level/DrawMapPath.h"

#include <algorithm>
#include <string>

#include "level/LevelManager.h"
#include "platform/game_object.h"
#include "platform/registry.h"
#include "platform/render.h"
#include "platform/transform.h"

namespace ark {

DrawMapPath* DrawMapPath::_instance = nullptr;

namespace {
constexpr float kRoadSampleDistance = 2;  // how far off the road the vehicle may be [Units: m]
constexpr float kTargetReach = 40;        // how far off the road a target may lie [Units: m]
// A route is computed again when an end moves to another cell of this size; within one the
// line on the minimap differs by less than a marker's width. [Units: m]
constexpr float kRouteCell = 4;
// Looks after which the route is computed again even though nothing moved to another cell:
// the road between may have changed, and the start's corner drifts within its cell.
constexpr int kLooksPerRoute = 10;

glm::ivec3 CellOf(Vec3 position) {
  return glm::ivec3(glm::floor(position / kRouteCell));
}

int RoadMask() {
  return 1 << Navigation::GetAreaFromName("Road");
}

// The agent's path object when there is an agent, so its storage is reused; else the drawer's.
NavMeshPath& RouteOf(DrawMapPath& drawer) {
  NavMeshAgent* agent = drawer.agent.get();
  return agent ? agent->path : drawer.path;
}

// The route from `from` to `to` over the `mask` areas. A target off them (a parking place, a
// yard) is reached by the route to their nearest point, then a last straight leg.
void RouteOver(Navigation& navigation, Vec3 from, Vec3 to, int mask, NavMeshPath& route) {
  if (navigation.CalculatePath(from, to, mask, route)) return;
  NavMeshHit road_end;
  if (!navigation.SamplePosition(to, kTargetReach, mask, road_end)) return;
  if (navigation.CalculatePath(from, road_end.position, mask, route)) route.corners.push_back(to);
}

void Draw(const Handle<LineRenderer>& line, std::vector<Vec3> points) {
  if (LineRenderer* renderer = line.get()) renderer->SetPositions(std::move(points));
}
}  // namespace

void DrawMapPath::Awake() {
  _instance = this;
  isTaxi = false;
}

void DrawMapPath::Start() {
  const LevelManager* level = LevelManager::instace;
  if (level) line = level->Line;
  if (line) return;
  LogError(std::string(level ? "LevelManager has no Line" : "no LevelManager is registered") +
           "; the route is computed but not drawn");
}

void DrawMapPath::Update() {
  counter += 1;
  GameObject* target = Target.get();
  if (!target || counter <= waitTime) return;
  counter = 0;
  RoadArea = RoadMask();
  const GameObject* steered = player.get();
  const bool walking = steered && steered != &gameObject();
  const GameObject& start = walking ? *steered : gameObject();
  // On foot the route crosses any area an animal may walk; a vehicle keeps to the road.
  const int mask = walking ? kAllAreas : RoadArea;
  const RouteKey key{&start, target, CellOf(start.transform().position()),
                     CellOf(target->transform().position()), mask};
  if (routed_once_ && key == routed_ && ++looks_since_route_ < kLooksPerRoute) return;
  routed_ = key;
  routed_once_ = true;
  looks_since_route_ = 0;
  Route(start, *target, mask);
}

void DrawMapPath::Route(const GameObject& start, const GameObject& target, int mask) {
  Navigation& navigation = Navigation::Get(world());
  const Vec3 from = start.transform().position();
  NavMeshPath& route = RouteOf(*this);
  const bool on_mesh = navigation.SamplePosition(from, kRoadSampleDistance, mask, hit);
  if (on_mesh) RouteOver(navigation, from, target.transform().position(), mask, route);
  if (!on_mesh || route.corners.empty()) {
    // Off the road, or no route this time: the last route found stays on the map.
    const auto count = static_cast<std::size_t>(std::max(totalPositions, 0));
    Draw(line, {aa.begin(), aa.begin() + std::min(count, aa.size())});
    return;
  }
  Draw(line, route.corners);
  aa = route.corners;
  totalPositions = static_cast<int>(aa.size());
}

void DrawMapPath::OnDestroy() {
  if (_instance == this) _instance = nullptr;
}

void DrawMapPath::ResetTarget() {
  Target = &gameObject();
  isTaxi = true;
}

void DrawMapPath::SetDestinationAtFirst(Transform& from) {
  GameObject* target = Target.get();
  if (!target) {
    LogError("Target is not set; no route from '" + from.gameObject().name() + "' is drawn");
    return;
  }
  // The mask is taken here too, so a route asked for before the first update follows the road.
  RoadArea = RoadMask();
  NavMeshPath& route = RouteOf(*this);
  RouteOver(Navigation::Get(world()), from.position(), target->transform().position(), RoadArea,
            route);
  Draw(line, route.corners);
  routed_once_ = false;  // the next look replaces this first route with the remembered kind
}

ARK_REGISTER_COMPONENT(DrawMapPath, {
  t.Field("Target", &DrawMapPath::Target);
  t.Field("line", &DrawMapPath::line);
  t.Field("agent", &DrawMapPath::agent);
  t.Field("player", &DrawMapPath::player);
  t.Field("RoadArea", &DrawMapPath::RoadArea);
  t.Field("aa", &DrawMapPath::aa);
  t.Field("totalPositions", &DrawMapPath::totalPositions);
  t.Field("isTaxi", &DrawMapPath::isTaxi);
  t.Field("waitTime", &DrawMapPath::waitTime);
  t.Field("counter", &DrawMapPath::counter);
  t.Op("ResetTarget", &DrawMapPath::ResetTarget);
  t.Op("SetPlayer", &DrawMapPath::SetPlayer);
})

}  // namespace ark
