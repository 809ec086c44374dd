#include <algorithm>
#include <cmath>

#include "engine/navigation/nav_state.h"
#include "platform/navigation.h"

namespace ark {
namespace {

// Ends of a route are snapped onto the mesh within this distance.
constexpr float kPathSnapDistance = 2.0f;
// Wider than any world of the game; longer distances are cut to it to bound the tile scan.
constexpr float kMaxSearchDistance = 10000.0f;
constexpr int kMaxPathPolys = 8192;

dtQueryFilter MaskFilter(int area_mask) {
  dtQueryFilter filter;
  filter.setIncludeFlags(static_cast<unsigned short>(static_cast<unsigned>(area_mask) & 0xFFFFu));
  filter.setExcludeFlags(0);
  return filter;
}

Vec3 ToVec3(const float* p) {
  return {p[0], p[1], p[2]};
}

struct Snap {
  dtPolyRef poly = 0;
  Vec3 point{0, 0, 0};
  float distance = 0;
};

/// The nearest point of an admitted polygon within `max_distance` of `point`.
bool SnapToMesh(const dtNavMeshQuery& query, Vec3 point, float max_distance,
                const dtQueryFilter& filter, Snap& snap) {
  if (!IsFinite(point) || !(max_distance >= 0)) return false;
  const float reach = std::min(max_distance, kMaxSearchDistance);
  const float extents[3] = {reach, reach, reach};
  float nearest[3];
  if (dtStatusFailed(query.findNearestPoly(&point.x, extents, &filter, &snap.poly, nearest)) ||
      snap.poly == 0)
    return false;
  snap.point = ToVec3(nearest);
  snap.distance = glm::distance(point, snap.point);
  return snap.distance <= max_distance;
}

/// The corners of the corridor `polys` from `start` to `end`; `whole` is false when they had
/// to be cut short.
bool Straighten(const dtNavMeshQuery& query, Vec3 start, Vec3 end, const dtPolyRef* polys,
                int count, std::vector<float>& buffer, std::vector<Vec3>& corners, bool& whole) {
  // The funnel adds at most one corner per polygon crossed, besides the two ends.
  const int capacity = count + 2;
  buffer.resize(static_cast<std::size_t>(capacity) * 3);
  int made = 0;
  const dtStatus status = query.findStraightPath(&start.x, &end.x, polys, count, buffer.data(),
                                                 nullptr, nullptr, &made, capacity);
  if (dtStatusFailed(status) || made == 0) return false;
  corners.reserve(made);
  for (int i = 0; i < made; ++i) corners.push_back(ToVec3(&buffer[i * 3]));
  whole = !dtStatusDetail(status, DT_BUFFER_TOO_SMALL);
  return true;
}

}  // namespace

bool Navigation::SamplePosition(Vec3 point, float max_distance, int area_mask, NavMeshHit& hit) {
  hit = NavMeshHit{};
  if (!state_->built) Build();
  const dtNavMeshQuery* query = state_->query.get();
  Snap snap;
  if (!query || !SnapToMesh(*query, point, max_distance, MaskFilter(area_mask), snap)) return false;
  unsigned char area = 0;
  state_->mesh->getPolyArea(snap.poly, &area);
  hit.position = snap.point;
  hit.distance = snap.distance;
  hit.area = area;
  hit.mask = 1 << area;
  hit.hit = true;
  return true;
}

bool Navigation::CalculatePath(Vec3 from, Vec3 to, int area_mask, NavMeshPath& path) {
  path.corners.clear();
  path.status = NavMeshPathStatus::Invalid;
  if (!state_->built) Build();
  const dtNavMeshQuery* query = state_->query.get();
  const dtQueryFilter filter = MaskFilter(area_mask);
  Snap start, goal;
  if (!query || !SnapToMesh(*query, from, kPathSnapDistance, filter, start) ||
      !SnapToMesh(*query, to, kPathSnapDistance, filter, goal))
    return false;
  State& s = *state_;
  s.polys.resize(kMaxPathPolys);
  int count = 0;
  const dtStatus found = query->findPath(start.poly, goal.poly, &start.point.x, &goal.point.x,
                                         &filter, s.polys.data(), &count, kMaxPathPolys);
  if (dtStatusFailed(found) || count == 0) return false;
  const bool reached = s.polys[count - 1] == goal.poly;
  // Without the goal and without a limit hit, the search has seen every polygon it can reach:
  // the goal lies on another island.
  if (!reached && !dtStatusDetail(found, DT_OUT_OF_NODES | DT_BUFFER_TOO_SMALL)) return false;
  Vec3 end = goal.point;
  if (!reached) query->closestPointOnPoly(s.polys[count - 1], &goal.point.x, &end.x, nullptr);
  bool whole = false;
  if (!Straighten(*query, start.point, end, s.polys.data(), count, s.straight, path.corners, whole))
    return false;
  path.status = reached && whole ? NavMeshPathStatus::Complete : NavMeshPathStatus::Partial;
  return true;
}

}  // namespace ark
