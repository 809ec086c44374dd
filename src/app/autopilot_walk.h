#pragma once
// Walking an animal: the left stick that heads it for the next corner of its route.

#include "app/autopilot_input.h"
#include "platform/math.h"

namespace ark {

class GameObject;
class WalkerInput;

/// Steers round what the navigation mesh does not know (fences, parked vehicles): probes the
/// way ahead with rays at knee and shoulder height and, while it is blocked, turns to the first
/// clear heading, keeping to the side it turned to until the straight way is clear again.
class WalkAround {
 public:
  static constexpr float kProbeLength = 2.5f;  ///< [Units: m]
  static constexpr float kTurnStep = 20;       ///< [Units: degrees]

  /// The point to head for instead of `aim`: `aim` itself when the way is clear.
  Vec3 Aim(const GameObject& animal, Vec3 aim);

 private:
  int side_ = 0;  // -1 left, +1 right, 0 not turning
};

/// The stick that walks from `position` toward `aim` while the walker kit turns stick moves by
/// `camera_yaw` (degrees; 0 = looking along +Z). Full deflection; zero when already there.
/// Runs while the goal is more than a few metres away.
PilotInput WalkToward(Vec3 position, Vec3 aim, float camera_yaw, float goal_distance);

/// The yaw the walker kit steers `walker` by now: its camera object's, else the main camera's.
float WalkerSteeringYaw(const WalkerInput& walker);

}  // namespace ark
