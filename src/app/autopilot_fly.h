#pragma once
// Flying the helicopter: climb to a safe height, fly over the goal, turn toward it, and sink
// onto it.

#include "app/autopilot_input.h"
#include "platform/math.h"

namespace ark {

struct FlightState {
  Vec3 position{0, 0, 0};
  float yaw = 0;        ///< [Units: degrees]
  float maxSpeed = 15;  ///< horizontal speed at full stick [Units: m/s]
  Vec3 goal{0, 0, 0};
  float cruiseHeight = 15;  ///< above the goal while on the way [Units: m]
};

PilotInput FlyToward(const FlightState& state);

}  // namespace ark
