#pragma once
// Attitude arithmetic of the helicopter controller.

#include "platform/math.h"

namespace ark::heli {

/// Heading of a rotation in degrees: the yaw of its forward direction about +Y.
float HeadingDegrees(Quat rotation);
/// Rotation vector (axis times angle in radians, world frame) that turns `current` into
/// `target` the short way round.
Vec3 RotationBetween(Quat current, Quat target);
/// `v` shortened to `limit` when longer.
Vec3 ClampLength(Vec3 v, float limit);

}  // namespace ark::heli
