/*
 * Ray and sphere queries that ignore the colliders belonging to the asking object's own hierarchy.
 * Both filter with IsOwn: the overlap drops such colliders from its result, while the ray restarts
 * behind them.
 */
#include "kits/walker_queries.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/transform.h"

namespace ark::walker {
namespace {

// A ray that hits one of our own parts goes on from just past the hit, a few times at most.
constexpr int kMaxSkips = 4;
constexpr float kSkipGap = 0.01f;

}  // namespace

bool IsOwn(const Collider& collider, const Transform& self) {
  return collider.transform().IsChildOf(self);
}

bool CastPast(Physics& physics, const Transform& self, Vec3 origin, Vec3 direction,
              float max_distance, RaycastHit& hit) {
  const float length = glm::length(direction);
  // A zero direction counts as no hit and must not reach the division below.
  if (length <= 0) return false;
  const Vec3 unit = direction / length;
  float travelled = 0;
  for (int skip = 0; skip <= kMaxSkips; ++skip) {
    RaycastHit found;
    const Vec3 from = origin + unit * travelled;
    if (!physics.Raycast(from, unit, found, max_distance - travelled, kAllLayers, false))
      return false;
    if (!IsOwn(*found.collider, self)) {
      hit = found;
      // The last ray measured from its own start; adding the way already covered makes the
      // distance count from origin.
      hit.distance += travelled;
      return true;
    }
    // An own part hit at 0.30 restarts the ray at 0.31, with the range shortened to match.
    travelled += found.distance + kSkipGap;
    if (travelled >= max_distance) return false;
  }
  // Five rays in a row met own parts: reported as no hit, with the caller's hit left untouched.
  return false;
}

std::vector<Collider*> OverlapPast(Physics& physics, const Transform& self, Vec3 center,
                                   float radius) {
  std::vector<Collider*> found = physics.OverlapSphere(center, radius, kAllLayers, false);
  std::erase_if(found, [&](const Collider* c) { return IsOwn(*c, self); });
  return found;
}

}  // namespace ark::walker
