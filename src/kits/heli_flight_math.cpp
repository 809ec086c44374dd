/*
 * Quaternion and vector helpers that the flight code uses for heading, attitude error and limits.
 */
#include "kits/heli_flight_math.h"

#include <cmath>

namespace ark::heli {

float HeadingDegrees(Quat rotation) {
  const Vec3 forward = rotation * kVecForward;
  return glm::degrees(std::atan2(forward.x, forward.z));
}

Vec3 RotationBetween(Quat current, Quat target) {
  Quat delta = glm::normalize(target * glm::inverse(current));
  // A quaternion and its negative are the same rotation; a positive w picks 10 degrees over 350.
  if (delta.w < 0) delta = -delta;
  const Vec3 axis(delta.x, delta.y, delta.z);
  const float sin_half = glm::length(axis);
  // Avoids dividing by a near-zero length.
  if (sin_half < 1e-6f) return Vec3(0);
  return axis / sin_half * (2 * std::atan2(sin_half, delta.w));
}

Vec3 ClampLength(Vec3 v, float limit) {
  const float length = glm::length(v);
  return length > limit && length > 0 ? v * (limit / length) : v;
}

}  // namespace ark::heli
