#pragma once
// Bullet frames of bodies and shapes, from the transforms they sit on; inline, for the pose
// sync of every physics step.

#include <LinearMath/btTransform.h>

#include "engine/physics/physics_convert.h"
#include "platform/transform.h"

namespace ark {

/// World frame of a collider's shape: the object's rotation, origin at `center` in its space.
inline btTransform ShapeFrame(const Transform& transform, Vec3 center) {
  return btTransform(ToBt(transform.rotation()), ToBt(transform.TransformPoint(center)));
}

/// World frame of a body: its object's position and rotation.
inline btTransform BodyFrame(const Transform& transform) {
  return btTransform(ToBt(transform.rotation()), ToBt(transform.position()));
}

}  // namespace ark
