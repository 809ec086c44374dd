#pragma once

#include <string>
#include <vector>

#include "level/LevelType.h"
#include "platform/component.h"
#include "platform/handle.h"

namespace ark {

class GameObject;

/// One level: its kind, start pose, objectives in playing order and, in free roam, the bus's
/// drop-off points. Exactly one objective is on at a time.
class LevelProperties : public Component {
 public:
  LevelType CurrentLevelType = LevelType::Drive;
  Handle<GameObject> PlayerPosition;  ///< its world pose is the start pose
  std::vector<Handle<GameObject>> LevelObjective;
  /// Free-roam drop-off points; the first child of the first child of each is the route's end.
  std::vector<Handle<GameObject>> DropPosition;
  std::string LevelStatment;  ///< the level briefing
  float Time = 0;
  int currentobjective = 0;
  bool freemode = false;

  /// Shuffles free-roam objectives, then switches on the current objective.
  void OnEnable() override;

  /// Advances the objective sequence (or, with the bus in free roam, picks a drop-off point).
  void Nextobjective();
  /// Switches on the objective at `currentobjective`; also run by name after a stage break.
  void ActiveCheckpoint();
  /// True when every objective is done.
  bool CheckComplete() const;
  /// Forward Fisher–Yates shuffle in place, drawing from the world's generator.
  void reshuffle(std::vector<Handle<GameObject>>& objects);

 private:
  bool BusIsChosen() const;
  void StartObjective();
  void NextDropPosition();
  void PointRouteAt(GameObject& drop);
};

}  // namespace ark
