#pragma once
// Whether a transform or one of its ancestors changed pose or parent since a moment taken, so
// that a change is noticed without recomputing world poses.

#include <cstddef>

#include "platform/transform.h"

namespace ark {

class TransformChain {
 public:
  /// Takes `from` and its ancestors up to, not including, `stop` (nullptr: up to the root), as
  /// they stand now.
  void Take(const Transform& from, const Transform* stop);
  /// Takes the transforms as they stand now, when the caller knows the parenting is unchanged.
  void Refresh() { taken_at_ = Transform::latestVersion(); }
  /// True when none of the transforms from `from` to `stop` changed pose or parent since taken.
  /// A reparenting changes the version of the transform that moved, which lies on the new way
  /// up, so comparing versions alone is enough.
  bool Matches(const Transform& from, const Transform* stop) const {
    if (!stop) return from.versionUp() <= taken_at_;
    for (const Transform* t = &from; t && t != stop; t = t->parent())
      if (t->version() > taken_at_) return false;
    return true;
  }
  /// Number of transforms taken.
  std::size_t length() const { return length_; }

 private:
  unsigned long long taken_at_ = 0;  // nothing taken yet: every transform has a version above
  std::size_t length_ = 0;
};

}  // namespace ark
