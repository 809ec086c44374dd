#pragma once
// Everything a navigation mesh is built from, gathered from a world in world space: the
// triangles of the sources with their Recast areas, and the area volumes.

#include <cstdint>
#include <vector>

#include "engine/navigation/nav_settings.h"
#include "platform/math.h"

namespace ark {

class World;

struct NavVolume {
  std::vector<float> outline;  ///< convex footprint, x y z per corner (y unused)
  float minY = 0;
  float maxY = 0;
  unsigned char area = 0;  ///< Recast area id
  Vec2 minXZ{0, 0};        ///< bounds of the footprint
  Vec2 maxXZ{0, 0};
};

struct NavInput {
  std::vector<float> vertices;       ///< x y z per vertex
  std::vector<int> triangles;        ///< three vertex indices per triangle
  std::vector<unsigned char> areas;  ///< Recast area id per triangle
  std::vector<NavVolume> volumes;
  Vec3 boundsMin{0, 0, 0};
  Vec3 boundsMax{0, 0, 0};

  bool empty() const { return triangles.empty(); }
  int triangleCount() const { return static_cast<int>(areas.size()); }
  /// Key of these inputs built with `settings`, for the mesh cache.
  std::uint64_t Key(const NavBuildSettings& settings) const;
};

/// Collects every active, enabled NavMeshSource and NavAreaVolume of `world`. Degenerate ones
/// are refused with an error line naming their object and left out.
NavInput GatherNavInput(const World& world, const NavBuildSettings& settings);

}  // namespace ark
