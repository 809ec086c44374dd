#pragma once
// What the level asks of the player now, read from the scene: what is steered (an animal, the
// vehicle or the helicopter) and where it has to go.

#include <string>

#include "platform/math.h"

namespace ark {

class GameObject;
class World;

enum class PilotMode { Idle, Walk, Drive, Fly };

struct PilotGoal {
  PilotMode mode = PilotMode::Idle;
  GameObject* pilot = nullptr;  ///< the object steered; nullptr when idle
  Vec3 point{0, 0, 0};
  /// The way to arrive at `point` (a parking pose's facing); zero when any way will do.
  Vec3 heading{0, 0, 0};
  /// What the goal is, for reports: "the loading bay", "the parking place", ...
  std::string place;
};

/// The goal of this moment. Idle (with `place` saying what is awaited) while nothing is
/// steerable or no task point is on.
PilotGoal FindGoal(World& world);

/// "walking Animal_Cow to the loading bay at (1.0, 0.0, 2.0)", "waiting for ...".
std::string DescribeGoal(const PilotGoal& goal);
std::string FormatPoint(Vec3 point);

}  // namespace ark
