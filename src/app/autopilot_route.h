#pragma once
// A route over the navigation mesh that the autopilot follows corner by corner.

#include <cstddef>
#include <vector>

#include "platform/math.h"

namespace ark {

class World;

class AutopilotRoute {
 public:
  /// Plans from `from` to `goal` over the areas of `area_mask`. Ends off those areas are joined
  /// to the nearest point on them within `join_distance`; with no such route, any area will
  /// do, and with none at all the route is the straight line.
  void Plan(World& world, Vec3 from, Vec3 goal, int area_mask, float join_distance);
  /// Adds `corner` after the goal: it becomes the new goal.
  void Extend(Vec3 corner) { corners_.push_back(corner); }
  /// The corner to head for from `position`: corners closer than `reach` (measured flat) are
  /// passed; the last one, the goal, is never passed.
  Vec3 Aim(Vec3 position, float reach);

  /// Length of the rest of the route from `position`, seen from above. [Units: m]
  float Remaining(Vec3 position) const;

  bool planned() const { return !corners_.empty(); }
  Vec3 goal() const { return corners_.empty() ? Vec3(0) : corners_.back(); }
  const std::vector<Vec3>& corners() const { return corners_; }
  void Clear() { corners_.clear(); }

 private:
  std::vector<Vec3> corners_;
  std::size_t next_ = 0;
};

/// Distance between two points seen from above. [Units: m]
float FlatDistance(Vec3 a, Vec3 b);

}  // namespace ark
