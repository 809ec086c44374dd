#include "app/autopilot_route.h"

#include <algorithm>

#include "platform/navigation.h"

namespace ark {
namespace {

// The corners of a route over `mask`, with each end joined to the mesh within `join`; empty
// when there is none.
std::vector<Vec3> Corners(Navigation& nav, Vec3 from, Vec3 goal, int mask, float join) {
  NavMeshPath path;
  if (nav.CalculatePath(from, goal, mask, path) && path.status == NavMeshPathStatus::Complete)
    return path.corners;
  NavMeshHit start, end;
  if (!nav.SamplePosition(from, join, mask, start) || !nav.SamplePosition(goal, join, mask, end))
    return {};
  if (!nav.CalculatePath(start.position, end.position, mask, path) ||
      path.status != NavMeshPathStatus::Complete)
    return {};
  std::vector<Vec3> corners = {from};
  corners.insert(corners.end(), path.corners.begin(), path.corners.end());
  corners.push_back(goal);
  return corners;
}

}  // namespace

float FlatDistance(Vec3 a, Vec3 b) {
  return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

void AutopilotRoute::Plan(World& world, Vec3 from, Vec3 goal, int area_mask, float join_distance) {
  Navigation& nav = Navigation::Get(world);
  corners_ = Corners(nav, from, goal, area_mask, join_distance);
  if (corners_.empty() && area_mask != kAllAreas)
    corners_ = Corners(nav, from, goal, kAllAreas, join_distance);
  if (corners_.empty()) corners_ = {from, goal};
  // The mesh's goal is the nearest point on it; the real goal may lie beside it.
  if (FlatDistance(corners_.back(), goal) > 0.1f) corners_.push_back(goal);
  next_ = 1;
}

Vec3 AutopilotRoute::Aim(Vec3 position, float reach) {
  if (corners_.empty()) return position;
  while (next_ + 1 < corners_.size() && FlatDistance(position, corners_[next_]) < reach) ++next_;
  return corners_[std::min(next_, corners_.size() - 1)];
}

float AutopilotRoute::Remaining(Vec3 position) const {
  if (next_ >= corners_.size()) return 0;
  float length = FlatDistance(position, corners_[next_]);
  for (std::size_t i = next_; i + 1 < corners_.size(); ++i)
    length += FlatDistance(corners_[i], corners_[i + 1]);
  return length;
}

}  // namespace ark
