#pragma once
// Vector and rotation types shared by every layer.
//
// Axes: +X right, +Y up, +Z forward. Euler angles are in degrees and applied Z first, then X,
// then Y (roll, pitch, yaw), so yaw alone turns forward (+Z) toward right (+X).

#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace ark {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

inline constexpr Vec3 kVecForward{0, 0, 1};
inline constexpr Vec3 kVecUp{0, 1, 0};
inline constexpr Vec3 kVecRight{1, 0, 0};
inline const Quat kQuatIdentity{1, 0, 0, 0};

/// Rotation from Euler angles in degrees (x pitch, y yaw, z roll); inline, for the transform
/// updates of every frame.
inline Quat EulerToQuat(Vec3 degrees) {
  // Yaw, then pitch, then roll; an axis without an angle leaves the product as it is.
  const Vec3 r = glm::radians(degrees);
  Quat q = r.y != 0 ? glm::angleAxis(r.y, kVecUp) : kQuatIdentity;
  if (r.x != 0) q = q * glm::angleAxis(r.x, kVecRight);
  if (r.z != 0) q = q * glm::angleAxis(r.z, kVecForward);
  return q;
}
/// Euler angles in degrees, each in [0, 360), that EulerToQuat maps back to the same rotation.
Vec3 QuatToEuler(Quat rotation);
/// Rotation whose forward is `forward` and whose up is as close to `up` as possible; identity
/// when `forward` is zero.
Quat LookRotation(Vec3 forward, Vec3 up = kVecUp);

inline bool IsFinite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool IsFinite(Quat q) {
  return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

float Clamp01(float value);
float Lerp(float a, float b, float t);  // t clamped to [0, 1]

}  // namespace ark
