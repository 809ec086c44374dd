#pragma once
// Small angle and smoothing helpers shared by the walker kit and the follow cameras.

#include <cmath>

#include "platform/math.h"

namespace ark::walker {

/// Yaw in degrees of a direction's horizontal part (0 = +Z, 90 = +X); `fallback` when the
/// direction is vertical or zero.
inline float YawOf(Vec3 direction, float fallback = 0) {
  if (std::abs(direction.x) < 1e-6f && std::abs(direction.z) < 1e-6f) return fallback;
  return glm::degrees(std::atan2(direction.x, direction.z));
}

/// Shortest signed turn from `from` to `to`, in degrees, -180..180.
inline float DeltaAngle(float from, float to) {
  float delta = std::fmod(to - from, 360.0f);
  if (delta > 180) delta -= 360;
  if (delta < -180) delta += 360;
  return delta;
}

/// Fraction of the remaining way an exponential follow covers in `dt` at `sharpness` per
/// second; frame-rate independent.
inline float Approach(float sharpness, float dt) {
  return 1 - std::exp(-std::max(sharpness, 0.0f) * std::max(dt, 0.0f));
}

inline Vec3 Flat(Vec3 v) {
  return {v.x, 0, v.z};
}

}  // namespace ark::walker
