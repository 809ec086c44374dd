#pragma once
// Driving a vehicle: throttle, brake and steering that follow the route toward its goal and
// stop there.

#include "app/autopilot_input.h"
#include "platform/math.h"

namespace ark {

struct DriveState {
  Vec3 position{0, 0, 0};
  Vec3 forward{0, 0, 1};
  float speedKmh = 0;      ///< signed along `forward`
  Vec3 aim{0, 0, 0};       ///< the route corner headed for
  float goalDistance = 0;  ///< along the rest of the route [Units: m]
  float cruiseKmh = 40;
};

/// Forward toward `aim`, at a speed that allows stopping at the goal and taking the turn ahead;
/// backs up when the aim lies behind and close.
PilotInput DriveToward(const DriveState& state);
/// Out of a jam: reverse with the wheels turned so the nose swings toward the aim.
PilotInput BackOut(const DriveState& state);

}  // namespace ark
