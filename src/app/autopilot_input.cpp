/*
 * Writes one frame's PilotInput to the devices: axes are set outright on each call, while Left
 * Shift is pressed or released only when its held state differs from `run`.
 */
#include "app/autopilot_input.h"

#include "platform/input.h"

namespace ark {

void ApplyPilotInput(Input& input, const PilotInput& pilot) {
  input.SetGamepadConnected(true);
  input.SetGamepadAxis(GamepadAxis::LeftX, pilot.leftStick.x);
  input.SetGamepadAxis(GamepadAxis::LeftY, pilot.leftStick.y);
  input.SetGamepadAxis(GamepadAxis::RightX, pilot.rightStick.x);
  input.SetGamepadAxis(GamepadAxis::RightY, pilot.rightStick.y);
  input.SetGamepadAxis(GamepadAxis::LeftTrigger, pilot.leftTrigger);
  input.SetGamepadAxis(GamepadAxis::RightTrigger, pilot.rightTrigger);
  if (pilot.run && !input.GetKey(Key::LeftShift)) input.Press(Key::LeftShift);
  if (!pilot.run && input.GetKey(Key::LeftShift)) input.Release(Key::LeftShift);
}

void ReleasePilotInput(Input& input) {
  // Neutral input goes first, since ApplyPilotInput marks the gamepad connected again.
  ApplyPilotInput(input, {});
  input.SetGamepadConnected(false);
}

}  // namespace ark
