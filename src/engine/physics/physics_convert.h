#pragma once
// Conversions between the game's vector types and Bullet's.

#include <LinearMath/btTransform.h>

#include <string>

#include "platform/math.h"
#include "platform/transform.h"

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

/// World frame of a collider's shape: the object's rotation, origin at `center` in its space.
inline btTransform ShapeFrame(const Transform& transform, Vec3 center) {
  return btTransform(ToBt(transform.rotation()), ToBt(transform.TransformPoint(center)));
}

/// World frame of a body: its object's position and rotation.
inline btTransform BodyFrame(const Transform& transform) {
  return btTransform(ToBt(transform.rotation()), ToBt(transform.position()));
}

/// Numbers and vectors, "(x, y, z)", as error lines show them.
std::string DescribeNumber(float value);
std::string DescribeVec(Vec3 v);

}  // namespace ark
