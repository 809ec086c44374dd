#pragma once
// The devices the autopilot plays through: a gamepad's sticks and triggers and the run key,
// the same inputs a player has. Each kit reads only the axes it steers by:
//   walking  left stick (relative to the camera's yaw), Left Shift runs
//   driving  right trigger throttle, left trigger brake (reverse when nearly stopped),
//            left stick x steers
//   flying   left stick y forward, left stick x strafe, right stick x turn, right stick y lift

#include "platform/math.h"

namespace ark {

class Input;

struct PilotInput {
  Vec2 leftStick{0, 0};
  Vec2 rightStick{0, 0};
  float leftTrigger = 0;
  float rightTrigger = 0;
  bool run = false;
};

/// Holds `pilot` on the world's devices until the next call; the gamepad counts as connected.
void ApplyPilotInput(Input& input, const PilotInput& pilot);
/// Lets go of everything and disconnects the gamepad.
void ReleasePilotInput(Input& input);

}  // namespace ark
