#include "app/autopilot_drive.h"

#include <algorithm>
#include <cmath>

#include "kits/walker_math.h"

namespace ark {
namespace {

constexpr float kFullLockAngle = 25;     // heading error that asks for full lock [Units: degrees]
constexpr float kStickDeadZone = 0.11f;  // the kit ignores smaller steering
constexpr float kStopping = 2.5f;        // braking the speed plan allows [Units: m/s²]
constexpr float kStopShort = 1;          // the plan stops this far before the goal [Units: m]
constexpr float kCreepKmh = 6;
constexpr float kMsToKmh = 3.6f;
constexpr float kBehind = 120;       // [Units: degrees]
constexpr float kBackUpWithin = 15;  // [Units: m]

// Heading error toward `aim`, + to the right. [Units: degrees]
float AimAngle(const DriveState& s) {
  return walker::DeltaAngle(walker::YawOf(s.forward), walker::YawOf(s.aim - s.position));
}

float Steer(float angle) {
  const float steer = std::clamp(angle / kFullLockAngle, -1.0f, 1.0f);
  if (std::abs(angle) > 1 && std::abs(steer) < kStickDeadZone)
    return std::copysign(kStickDeadZone, steer);
  return steer;
}

float PlannedKmh(const DriveState& s, float angle) {
  const float stopping = std::sqrt(2 * kStopping * std::max(s.goalDistance - kStopShort, 0.0f));
  const float turning = s.cruiseKmh * std::clamp(1 - std::abs(angle) / 70, 0.25f, 1.0f);
  const float planned = std::min({s.cruiseKmh, stopping * kMsToKmh, turning});
  return s.goalDistance > kStopShort + 0.5f ? std::max(planned, kCreepKmh) : 0;
}

// Pedals toward `planned` km/h forward. Braking below walking pace would engage reverse.
void Pedals(float speed, float planned, PilotInput& pilot) {
  if (speed < planned) {
    pilot.rightTrigger = std::clamp((planned - speed) / 8 + 0.3f, 0.0f, 1.0f);
  } else if (speed > planned + 3 && speed > 3) {
    pilot.leftTrigger = std::clamp((speed - planned) / 10, 0.2f, 1.0f);
  }
}

// Reverse at walking pace with the wheels at `steer`; brakes first while still rolling forward.
PilotInput Reverse(float speed, float steer) {
  PilotInput pilot;
  if (speed > 3) {
    pilot.leftTrigger = 1;
  } else {
    pilot.leftStick.x = steer;
    if (speed > -12) pilot.leftTrigger = 1;
  }
  return pilot;
}

}  // namespace

PilotInput DriveToward(const DriveState& state) {
  const float angle = AimAngle(state);
  if (std::abs(angle) > kBehind && state.goalDistance < kBackUpWithin) {
    // Tail first to a goal just behind: the wheels turn against the way the tail should swing.
    return Reverse(state.speedKmh, -Steer(walker::DeltaAngle(180, angle)));
  }
  PilotInput pilot;
  pilot.leftStick.x = Steer(angle);
  Pedals(state.speedKmh, PlannedKmh(state, angle), pilot);
  return pilot;
}

PilotInput BackOut(const DriveState& state) {
  // Reversing, the nose swings against the wheels, so they turn away from the aim.
  return Reverse(state.speedKmh, -Steer(AimAngle(state)));
}

}  // namespace ark
