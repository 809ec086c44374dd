#pragma once
// Conversions between the game's vector types and Bullet's.

#include <LinearMath/btTransform.h>

#include <string>

#include "platform/math.h"

namespace ark {

inline btVector3 ToBt(Vec3 v) {
  return {v.x, v.y, v.z};
}
inline btQuaternion ToBt(Quat q) {
  return {q.x, q.y, q.z, q.w};
}
inline Vec3 ToVec(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline Quat ToQuat(const btQuaternion& q) {
  return Quat(q.w(), q.x(), q.y(), q.z());
}

/// Numbers and vectors, "(x, y, z)", as error lines show them.
std::string DescribeNumber(float value);
std::string DescribeVec(Vec3 v);

}  // namespace ark
