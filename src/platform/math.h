#pragma once
// Vector and rotation types shared by every layer.
//
// Axes: +X right, +Y up, +Z forward. Euler angles are in degrees and applied Z first, then X,
// then Y (roll, pitch, yaw), so yaw alone turns forward (+Z) toward right (+X).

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

/// Rotation from Euler angles in degrees (x pitch, y yaw, z roll).
Quat EulerToQuat(Vec3 degrees);
/// Euler angles in degrees, each in [0, 360), that EulerToQuat maps back to the same rotation.
Vec3 QuatToEuler(Quat rotation);
/// Rotation whose forward is `forward` and whose up is as close to `up` as possible; identity
/// when `forward` is zero.
Quat LookRotation(Vec3 forward, Vec3 up = kVecUp);

bool IsFinite(Vec3 v);
bool IsFinite(Quat q);

float Clamp01(float value);
float Lerp(float a, float b, float t);  // t clamped to [0, 1]

}  // namespace ark
