#pragma once
// Position, rotation and scale of a game object, relative to its parent.

#include <string_view>
#include <vector>

#include "platform/math.h"

namespace ark {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return owner_; }

  // Local pose, relative to the parent. Setters ignore (and log) non-finite values.
  Vec3 localPosition() const { return local_position_; }
  Quat localRotation() const { return local_rotation_; }
  Vec3 localScale() const { return local_scale_; }
  Vec3 localEulerAngles() const { return QuatToEuler(local_rotation_); }
  void SetLocalPosition(Vec3 position);
  void SetLocalRotation(Quat rotation);
  void SetLocalScale(Vec3 scale);
  void SetLocalEulerAngles(Vec3 degrees);

  // World pose.
  Vec3 position() const;
  Quat rotation() const;
  Vec3 eulerAngles() const { return QuatToEuler(rotation()); }
  Vec3 lossyScale() const;
  void SetPosition(Vec3 position);
  void SetRotation(Quat rotation);
  void SetEulerAngles(Vec3 degrees);
  void SetPositionAndRotation(Vec3 position, Quat rotation);

  Vec3 forward() const { return rotation() * kVecForward; }
  Vec3 right() const { return rotation() * kVecRight; }
  Vec3 up() const { return rotation() * kVecUp; }
  void LookAt(Vec3 world_point, Vec3 up = kVecUp);
  void Translate(Vec3 world_offset) { SetPosition(position() + world_offset); }
  void Rotate(Vec3 local_euler_degrees);

  /// Computed when first asked after a change of this transform or one above it, then kept.
  const Mat4& localToWorldMatrix() const { return world_stale_ ? ComputeWorld() : world_; }
  /// The inverse of localToWorldMatrix(), kept the same way.
  const Mat4& worldToLocalMatrix() const;
  Vec3 TransformPoint(Vec3 local_point) const;
  Vec3 InverseTransformPoint(Vec3 world_point) const;
  Vec3 TransformDirection(Vec3 local_direction) const { return rotation() * local_direction; }
  Vec3 InverseTransformDirection(Vec3 world_direction) const;

  // Hierarchy.
  Transform* parent() const { return parent_; }
  /// Re-parents; with `keep_world_pose` the world pose is unchanged, otherwise the local pose is.
  /// Refuses (and logs) a parent that is this transform or one of its descendants.
  void SetParent(Transform* new_parent, bool keep_world_pose = true);
  Transform& root();
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  /// Child by name, or by a path of names separated by '/'; nullptr when absent.
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  bool IsChildOf(const Transform& ancestor) const;

  /// Increases on every change of this transform's local pose or parent; lets systems that
  /// mirror poses (physics bodies, renderers) notice a change cheaply. All transforms draw
  /// their versions from one count, so a version above latestVersion() as read earlier means
  /// a change since then.
  unsigned long long version() const { return version_; }
  static unsigned long long latestVersion() { return versions_; }
  /// The highest version of this transform and the ones above it. Kept until this transform or
  /// one above it changes.
  unsigned long long versionUp() const {
    if (up_stale_) ComputeVersionUp();
    return up_version_;
  }

 private:
  friend class GameObject;
  friend class World;
  void DetachFromParent();
  bool AcceptPose(bool finite, const char* what) const {
    if (!finite) ReportNonFinite(what);
    return finite;
  }
  void ReportNonFinite(const char* what) const;
  void Changed() {
    version_ = ++versions_;
    MarkStale();
  }
  void MarkStale();
  const Mat4& ComputeWorld() const;
  void ComputeVersionUp() const;

  static inline unsigned long long versions_ = 0;  // the latest version given out

  GameObject& owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 local_position_{0, 0, 0};
  Quat local_rotation_ = kQuatIdentity;
  Vec3 local_scale_{1, 1, 1};
  unsigned long long version_ = ++versions_;
  // What follows depends on the poses above: the world matrix, its rotation and its inverse,
  // and versionUp(). A change of pose or parent marks them stale here and in every transform
  // below. A stale transform has only stale ones below it (they are computed from the top
  // down), so the marking stops at a transform already stale and a fresh answer costs no walk.
  mutable Mat4 world_{1};
  mutable Quat world_rotation_ = kQuatIdentity;
  mutable Mat4 inverse_world_{1};
  mutable unsigned long long up_version_ = 0;
  mutable bool world_stale_ = true;
  mutable bool inverse_stale_ = true;  // set whenever world_ is recomputed
  mutable bool up_stale_ = true;
};

}  // namespace ark
