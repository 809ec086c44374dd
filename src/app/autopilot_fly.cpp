#include "app/autopilot_fly.h"

#include <algorithm>
#include <cmath>

#include "kits/walker_math.h"

namespace ark {
namespace {

constexpr float kStickDeadZone = 0.16f;  // the kit ignores smaller deflections
constexpr float kOverhead = 4;           // close enough to sink onto the goal [Units: m]
constexpr float kBelowCruise = 5;        // lower than this under cruise: climb first [Units: m]
constexpr float kSlowing = 1.5f;         // deceleration the speed plan allows [Units: m/s²]
constexpr float kLiftGain = 0.3f;        // lift per metre of height error
constexpr float kSinkTo = 0.5f;          // over the goal, aim this far above it [Units: m]

// `value` clamped to -1..1, lifted out of the dead zone while `error` still matters.
float Stick(float value, float error, float tolerance) {
  const float stick = std::clamp(value, -1.0f, 1.0f);
  if (std::abs(error) > tolerance && std::abs(stick) < kStickDeadZone)
    return std::copysign(kStickDeadZone, value);
  return std::abs(error) > tolerance ? stick : 0;
}

// The horizontal velocity to fly at: toward the goal, slowing to stop over it.
Vec3 WantedVelocity(const FlightState& s, float flat_distance) {
  if (flat_distance < 1e-3f) return Vec3(0);
  const float speed = std::min(s.maxSpeed, std::sqrt(2 * kSlowing * flat_distance));
  return walker::Flat(s.goal - s.position) / flat_distance * speed;
}

}  // namespace

PilotInput FlyToward(const FlightState& state) {
  PilotInput pilot;
  const float flat = glm::length(walker::Flat(state.goal - state.position));
  const float cruise = state.goal.y + state.cruiseHeight;
  const bool overhead = flat < kOverhead;
  const float height_error = (overhead ? state.goal.y + kSinkTo : cruise) - state.position.y;
  pilot.rightStick.y = Stick(height_error * kLiftGain, height_error, 0.3f);
  if (!overhead && state.position.y < cruise - kBelowCruise) return pilot;  // climb clear first

  // Stick moves are in the heading frame: y forward, x to the right.
  const Quat to_heading = EulerToQuat({0, -state.yaw, 0});
  const Vec3 wanted = WantedVelocity(state, flat);
  const Vec3 local = to_heading * wanted;
  const Vec3 offset = to_heading * walker::Flat(state.goal - state.position);
  pilot.leftStick = {Stick(local.x / state.maxSpeed, offset.x, 0.3f),
                     Stick(local.z / state.maxSpeed, offset.z, 0.3f)};
  if (!overhead) {
    const float turn = walker::DeltaAngle(state.yaw, walker::YawOf(wanted, state.yaw));
    pilot.rightStick.x = Stick(turn / 45, turn, 3);
  }
  return pilot;
}

}  // namespace ark
