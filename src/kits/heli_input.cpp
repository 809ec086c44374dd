/*
 * Reads keyboard and gamepad into the same four axes and adds them up, so both devices work at
 * once.
 */
#include "kits/heli_input.h"

#include <algorithm>
#include <cmath>

namespace ark::heli {
namespace {

constexpr float kStickDeadZone = 0.15f;

// Either key of a pair counts, and both directions held give 0. An axis with a single key per
// direction passes it twice.
float Keys(const Input& input, Key plus_a, Key plus_b, Key minus_a, Key minus_b) {
  const bool plus = input.GetKey(plus_a) || input.GetKey(plus_b);
  const bool minus = input.GetKey(minus_a) || input.GetKey(minus_b);
  return static_cast<float>(plus) - static_cast<float>(minus);
}

float Stick(const Input& input, GamepadAxis axis) {
  const float value = input.GetGamepadAxis(axis);
  // Values beyond the dead zone pass unscaled, so the output steps from 0 straight to 0.15.
  return std::abs(value) < kStickDeadZone ? 0 : value;
}

FlightInput Keyboard(const Input& input) {
  return {.lift = Keys(input, Key::Space, Key::E, Key::LeftShift, Key::Q),
          .yaw = Keys(input, Key::D, Key::D, Key::A, Key::A),
          .pitch = Keys(input, Key::W, Key::Up, Key::S, Key::Down),
          .roll = Keys(input, Key::Right, Key::Right, Key::Left, Key::Left)};
}

FlightInput Gamepad(const Input& input) {
  if (!input.gamepadConnected()) return {};
  return {.lift = Stick(input, GamepadAxis::RightY),
          .yaw = Stick(input, GamepadAxis::RightX),
          .pitch = Stick(input, GamepadAxis::LeftY),
          .roll = Stick(input, GamepadAxis::LeftX)};
}

float Sum(float a, float b) {
  return std::clamp(a + b, -1.0f, 1.0f);
}

}  // namespace

FlightInput ReadDevices(const Input& input) {
  return Combine(Keyboard(input), Gamepad(input));
}

// Clamps at each call, so grouping matters: keys 1 and stick 1 combine to 1, and a code input of
// -1 then brings that to 0 rather than 1.
FlightInput Combine(const FlightInput& a, const FlightInput& b) {
  return {.lift = Sum(a.lift, b.lift),
          .yaw = Sum(a.yaw, b.yaw),
          .pitch = Sum(a.pitch, b.pitch),
          .roll = Sum(a.roll, b.roll)};
}

}  // namespace ark::heli
