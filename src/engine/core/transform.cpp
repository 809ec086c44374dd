/*
 * Keeps an object's pose relative to its parent and derives world values from it when asked.
 * Setters that take a world value convert it into the parent's space and end in the local setters,
 * which refuse non-finite input and then call Changed(). The world matrix, its inverse and the
 * version over the ancestors are cached: MarkStale() flags a subtree downwards, and reads pull
 * fresh values from the parent upwards. SetParent() rewires the tree and then tells the world,
 * which keeps the list of roots.
 */
#include "platform/transform.h"

#include <algorithm>
#include <limits>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/world.h"

namespace ark {

void Transform::ReportNonFinite(const char* what) const {
  Log::Error(std::string("A non-finite ") + what + " was set on object '" + owner_.name() +
             "'; it is ignored and the object keeps its pose.");
}

void Transform::SetLocalPosition(Vec3 position) {
  if (!AcceptPose(IsFinite(position), "position")) return;
  local_position_ = position;
  Changed();
}

void Transform::SetLocalRotation(Quat rotation) {
  // One test covers both faults: the squared length is not finite when a part is not, and
  // below 1e-12 for a rotation too short to normalise.
  const float length2 = glm::dot(rotation, rotation);
  if (!AcceptPose(length2 > 1e-12f && length2 <= std::numeric_limits<float>::max(), "rotation"))
    return;
  // An exact unit length is stored bit for bit. A rotation of length 2 has a squared length of 4
  // and is scaled back to length 1.
  local_rotation_ = length2 == 1.0f ? rotation : glm::normalize(rotation);
  Changed();
}

// Finite angles give a unit rotation: no length to check and nothing to normalise.
void Transform::SetLocalEulerAngles(Vec3 degrees) {
  if (!AcceptPose(IsFinite(degrees), "rotation")) return;
  local_rotation_ = EulerToQuat(degrees);
  Changed();
}

void Transform::SetEulerAngles(Vec3 degrees) {
  if (parent_) {
    SetRotation(EulerToQuat(degrees));
    return;
  }
  SetLocalEulerAngles(degrees);
}

void Transform::SetLocalScale(Vec3 scale) {
  if (!AcceptPose(IsFinite(scale), "scale")) return;
  local_scale_ = scale;
  Changed();
}

void Transform::MarkStale() {
  // Stopping here relies on a rule: when both flags are set on a node, they are set on all its
  // descendants, because a child can refresh a value only by refreshing its parent's first. With
  // just one flag set, a child may still hold a fresh copy of the other value, so the walk goes
  // on.
  if (world_stale_ && up_stale_) return;
  world_stale_ = true;
  up_stale_ = true;
  for (Transform* child : children_) child->MarkStale();
}

const Mat4& Transform::ComputeWorld() const {
  // Translation * rotation * scale, composed without multiplying the three matrices.
  Mat4 local = glm::mat4_cast(local_rotation_);
  // Scaling column i by the scale of axis i equals multiplying by a scale matrix on the right.
  for (int axis = 0; axis < 3; ++axis) local[axis] *= local_scale_[axis];
  local[3] = glm::vec4(local_position_, 1);
  if (parent_) {
    world_ = parent_->localToWorldMatrix() * local;
    // The parent's cached rotation can be read directly because localToWorldMatrix() has just
    // refreshed it.
    world_rotation_ = parent_->world_rotation_ * local_rotation_;
  } else {
    world_ = local;
    world_rotation_ = local_rotation_;
  }
  world_stale_ = false;
  inverse_stale_ = true;
  return world_;
}

void Transform::ComputeVersionUp() const {
  // MarkStale() leaves version_ alone, so an ancestor's change shows through this maximum: own
  // version 4 under a parent at 7 gives 7.
  up_version_ = parent_ ? std::max(version_, parent_->versionUp()) : version_;
  up_stale_ = false;
}

Vec3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(local_position_) : local_position_;
}

const Mat4& Transform::worldToLocalMatrix() const {
  const Mat4& world = localToWorldMatrix();
  if (inverse_stale_) {
    inverse_world_ = glm::inverse(world);
    inverse_stale_ = false;
  }
  return inverse_world_;
}

Quat Transform::rotation() const {
  if (!parent_) return local_rotation_;
  // Called for its side effect: it refreshes world_rotation_ if the cache is stale.
  localToWorldMatrix();
  return world_rotation_;
}

Vec3 Transform::lossyScale() const {
  return parent_ ? parent_->lossyScale() * local_scale_ : local_scale_;
}

Vec3 Transform::TransformPoint(Vec3 local_point) const {
  return Vec3(localToWorldMatrix() * glm::vec4(local_point, 1));
}

Vec3 Transform::InverseTransformPoint(Vec3 world_point) const {
  return Vec3(worldToLocalMatrix() * glm::vec4(world_point, 1));
}

Vec3 Transform::InverseTransformDirection(Vec3 world_direction) const {
  // Undoes the rotation alone, so scale does not change the direction's length.
  return glm::inverse(rotation()) * world_direction;
}

void Transform::SetPosition(Vec3 position) {
  if (!AcceptPose(IsFinite(position), "position")) return;
  // SetLocalPosition() tests the converted value again, since a parent scaled to zero on an axis
  // has no finite inverse.
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(Quat rotation) {
  // A fault carries through the parent's inverse, so SetLocalRotation's test is enough.
  SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * rotation : rotation);
}

void Transform::SetPositionAndRotation(Vec3 position, Quat rotation) {
  SetPosition(position);
  SetRotation(rotation);
}

void Transform::LookAt(Vec3 world_point, Vec3 up) {
  SetRotation(LookRotation(world_point - position(), up));
}

void Transform::Rotate(Vec3 local_euler_degrees) {
  SetLocalRotation(local_rotation_ * EulerToQuat(local_euler_degrees));
}

void Transform::SetParent(Transform* new_parent, bool keep_world_pose) {
  if (new_parent == parent_) return;
  // A loop in the tree would keep root() and IsChildOf() walking forever.
  if (new_parent && (new_parent == this || new_parent->IsChildOf(*this))) {
    Log::Error("Object '" + owner_.name() + "' cannot become a child of '" +
               new_parent->owner_.name() + "', which is itself or below it; it keeps its parent.");
    return;
  }
  // The world pose has to be read before the links change, while it still follows from the old
  // parent.
  const Vec3 world_position = position();
  const Quat world_rotation = rotation();
  const Vec3 world_scale = lossyScale();
  Transform* old_parent = parent_;
  DetachFromParent();
  parent_ = new_parent;
  if (new_parent) new_parent->children_.push_back(this);
  // Without keep_world_pose no setter runs below, so this call alone reports the move.
  Changed();
  if (keep_world_pose) {
    SetPosition(world_position);
    SetRotation(world_rotation);
    const Vec3 parent_scale = parent_ ? parent_->lossyScale() : Vec3(1);
    Vec3 scale = world_scale;
    // World scale 6 under a parent scaled by 2 becomes local scale 3. On an axis where the
    // parent's scale is 0 the division is skipped and 6 is stored.
    for (int axis = 0; axis < 3; ++axis)
      if (parent_scale[axis] != 0) scale[axis] /= parent_scale[axis];
    SetLocalScale(scale);
  }
  owner_.world().OnParentChanged(owner_, old_parent);
}

void Transform::DetachFromParent() {
  if (parent_) std::erase(parent_->children_, this);
  parent_ = nullptr;
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

// Siblings may share a name. For "a/b", a first child "a" without a "b" does not end the search;
// the next child named "a" is tried.
Transform* Transform::Find(std::string_view path) const {
  const auto slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (Transform* child : children_) {
    if (child->owner_.name() != head) continue;
    if (slash == std::string_view::npos) return child;
    if (Transform* found = child->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

// The walk starts at this transform, so a transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

}  // namespace ark
