#pragma once
// The versions of a transform and its ancestors, so that a change of any of their poses or of
// the parenting between them is noticed without recomputing world poses.

#include <cstddef>
#include <utility>
#include <vector>

namespace ark {

class Transform;

class TransformChain {
 public:
  /// Takes `from` and its ancestors up to, not including, `stop` (nullptr: up to the root).
  void Take(const Transform& from, const Transform* stop);
  /// True when the same transforms still lead from `from` to `stop` with the same versions.
  bool Matches(const Transform& from, const Transform* stop) const;
  /// Number of transforms taken.
  std::size_t length() const { return links_.size(); }

 private:
  std::vector<std::pair<const Transform*, unsigned long long>> links_;
};

}  // namespace ark
