/*
 * Takes a snapshot of a Rigidbody's values, compares two snapshots, and words the first value that
 * no body can be made with. SyncBody marks a record dirty when a fresh snapshot differs from the
 * applied one.
 */
#include "engine/physics/physics_records.h"

#include <cmath>
#include <cstring>
#include <string>

#include "engine/physics/physics_convert.h"

namespace ark {

BodyParams BodyParams::Of(const Rigidbody& rigidbody) {
  BodyParams params;
  params.mass = rigidbody.mass;
  params.drag = rigidbody.drag;
  params.angular_drag = rigidbody.angularDrag;
  params.kinematic = rigidbody.isKinematic;
  params.gravity = rigidbody.useGravity;
  params.freeze_rotation = rigidbody.freezeRotation;
  return params;
}

bool BodyParams::operator==(const BodyParams& other) const {
  const float mine[] = {mass, drag, angular_drag};
  const float theirs[] = {other.mass, other.drag, other.angular_drag};
  // Comparing bits also tells signed zeros apart: a drag going from 0 to -0 counts as a change.
  return std::memcmp(mine, theirs, sizeof mine) == 0 && kinematic == other.kinematic &&
         gravity == other.gravity && freeze_rotation == other.freeze_rotation;
}

std::string BodyParams::Fault() const {
  // A NaN would slip past `mass <= 0`, since that comparison is false for it, hence the isfinite
  // test first.
  if (!std::isfinite(mass) || mass <= 0)
    return "mass " + DescribeNumber(mass) + " must be finite and above zero";
  if (!std::isfinite(drag) || drag < 0)
    return "drag " + DescribeNumber(drag) + " must be finite and not negative";
  if (!std::isfinite(angular_drag) || angular_drag < 0)
    return "angularDrag " + DescribeNumber(angular_drag) + " must be finite and not negative";
  return {};
}

}  // namespace ark
