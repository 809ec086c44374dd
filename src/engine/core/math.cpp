/*
 * Converts between quaternions and angles or directions, and clamps and interpolates numbers.
 * Euler angles come out in degrees as pitch, yaw and roll, wrapped into 0 to 360.
 */
#include "platform/math.h"

#include <algorithm>
#include <cmath>

namespace ark {
namespace {

float WrapDegrees(float degrees) {
  // fmod keeps the sign, so -90 needs a full turn added to become 270; a result within 0.0001 of
  // 360 is then reported as 0.
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped < 0) wrapped += 360.0f;
  if (wrapped >= 360.0f - 1e-4f) wrapped = 0;
  return wrapped;
}

}  // namespace

Vec3 QuatToEuler(Quat q) {
  // Inverse of yaw * pitch * roll: read the rotation matrix of that product.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // Rounding can push the entry slightly beyond 1, where asin would return NaN.
  const float sin_pitch = std::clamp(-m[2][1], -1.0f, 1.0f);
  const float pitch = std::asin(sin_pitch);
  float yaw, roll;
  if (std::abs(sin_pitch) < 0.99999f) {
    yaw = std::atan2(m[2][0], m[2][2]);
    roll = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: put the whole turn into yaw.
    yaw = std::atan2(-m[0][2], m[0][0]);
    roll = 0;
  }
  return {WrapDegrees(glm::degrees(pitch)), WrapDegrees(glm::degrees(yaw)),
          WrapDegrees(glm::degrees(roll))};
}

Quat LookRotation(Vec3 forward, Vec3 up) {
  if (glm::length(forward) < 1e-6f) return kQuatIdentity;
  const Vec3 f = glm::normalize(forward);
  Vec3 right = glm::cross(up, f);
  // An up vector parallel to forward gives no side direction, so other axes are tried before
  // normalizing.
  if (glm::length(right) < 1e-6f) right = glm::cross(kVecForward, f);
  if (glm::length(right) < 1e-6f) right = kVecRight;
  right = glm::normalize(right);
  const Vec3 true_up = glm::cross(f, right);
  return glm::quat_cast(glm::mat3(right, true_up, f));
}

float Clamp01(float value) {
  return std::clamp(value, 0.0f, 1.0f);
}
float Lerp(float a, float b, float t) {
  return a + (b - a) * Clamp01(t);
}

}  // namespace ark
