#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/navigation.h"

namespace ark {

class LineRenderer;
class Transform;

/// A vehicle's route line on the minimap: the road route from the vehicle to `Target`, looked at
/// every (`waitTime` + 1) frames and recomputed then when the start or the target has moved to
/// another few-metre cell, either end or the areas changed, or ten looks have passed without a
/// recomputation; off the road, or when no route is found, the last route is drawn again, so
/// the line never vanishes from the map. While the player steers something else (an animal on
/// foot) the route leads from that over the walkable areas.
class DrawMapPath : public Component {
 public:
  NavMeshPath path;
  Handle<GameObject> Target;  ///< where the route leads
  Handle<LineRenderer> line;  ///< taken from LevelManager::instace->Line at start
  Handle<NavMeshAgent> agent;
  Handle<GameObject> player;  ///< what the player steers; empty: the vehicle itself
  NavMeshHit hit;
  int RoadArea = 0;  ///< mask of the "Road" area
  std::vector<Vec3> aa;
  int totalPositions = 0;
  /// The route drawer created last; cleared when it goes.
  static DrawMapPath* _instance;
  bool isTaxi = false;
  float waitTime = 2;
  float counter = 0;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void SetPlayer(GameObject* steered) { player = steered; }
  /// Points `Target` at the drawer itself: the route shrinks to nothing.
  void ResetTarget();
  /// Computes the route from `from` to `Target` once and draws it.
  void SetDestinationAtFirst(Transform& from);

 private:
  /// What the last computed route was computed for; an equal one needs no new route yet.
  struct RouteKey {
    const GameObject* start = nullptr;
    const GameObject* target = nullptr;
    glm::ivec3 start_cell{0};
    glm::ivec3 target_cell{0};
    int mask = 0;
    bool operator==(const RouteKey&) const = default;
  };
  void Route(const GameObject& start, const GameObject& target, int mask);

  RouteKey routed_;
  bool routed_once_ = false;
  int looks_since_route_ = 0;
};

}  // namespace ark
