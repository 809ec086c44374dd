#pragma once
// Physics queries that look past the colliders of one object tree (a character's own capsule
// and parts) and past triggers.

#include <vector>

#include "platform/physics.h"

namespace ark::walker {

/// True when `collider` sits on `self` or one of its descendants.
bool IsOwn(const Collider& collider, const Transform& self);

/// The nearest solid collider along the ray that is not part of `self`.
bool CastPast(Physics& physics, const Transform& self, Vec3 origin, Vec3 direction,
              float max_distance, RaycastHit& hit);

/// Solid colliders touching the sphere that are not part of `self`.
std::vector<Collider*> OverlapPast(Physics& physics, const Transform& self, Vec3 center,
                                   float radius);

}  // namespace ark::walker
