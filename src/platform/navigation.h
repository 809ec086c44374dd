#pragma once
// The navigation mesh: walkable geometry and area volumes placed in the scene as components,
// the mesh built from them, and nearest-point and path queries restricted to a mask of areas.
//
// Areas: every walkable polygon carries one area, by index. Built-in names:
//   0 "Walkable" (default), 1 "Not Walkable" (cuts the surface away), 2 "Jump", 3 "Road",
//   4 "Sidewalk", 5 "Grass". An area mask has bit (1 << index) set for each area it admits.
// Agent: radius 0.5 m, height 2 m, climbs steps of 0.4 m and slopes up to 45 degrees.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/world_system.h"

namespace ark {

class World;

/// A mask that admits every area.
inline constexpr int kAllAreas = -1;
/// Area indices run from 0 to kMaxNavAreas - 1; mask bits above are ignored.
inline constexpr int kMaxNavAreas = 16;

/// Walkable static geometry of its object, posed by the object's transform: a box of `size`
/// centred on the object, or, when `vertices` or `indices` are given, a triangle mesh. A
/// triangle's upper side is the one its (v1 - v0) x (v2 - v0) normal points to; only upward
/// faces no steeper than the agent's slope become walkable, the rest still block.
class NavMeshSource : public Component {
 public:
  Vec3 size{1, 1, 1};             ///< box, in local space [Units: m] [Limit: > 0 on each axis]
  std::vector<Vec3> vertices;     ///< mesh, in local space
  std::vector<int> indices;       ///< mesh, three per triangle, into `vertices`
  std::string area = "Walkable";  ///< area name of the walkable faces
};

/// Paints the area named `area` onto the walkable surface inside a box of `size` centred on
/// its object (the box's footprint is its outline seen from above; its height range is the
/// box's). "Not Walkable" removes the surface inside instead.
class NavAreaVolume : public Component {
 public:
  Vec3 size{1, 1, 1};  ///< in local space [Units: m] [Limit: > 0 on each axis]
  std::string area = "Walkable";
};

/// Result of a nearest-point query.
struct NavMeshHit {
  Vec3 position{0, 0, 0};  ///< the point on the mesh
  float distance = 0;      ///< from the queried point [Units: m]
  int area = -1;           ///< area index of the polygon found
  int mask = 0;            ///< 1 << area
  bool hit = false;
};

enum class NavMeshPathStatus {
  Complete,  ///< the corners lead from the start to the goal
  Partial,   ///< the search ran out of room before reaching the goal; the corners lead as
             ///< far toward it as the search got
  Invalid    ///< no route: an end is off the mesh or the goal cannot be reached; no corners
};

/// A computed route: the corners of the straightened path in world space, start and goal
/// (snapped onto the mesh) included.
struct NavMeshPath {
  std::vector<Vec3> corners;
  NavMeshPathStatus status = NavMeshPathStatus::Invalid;

  void ClearCorners() { corners.clear(); }
};

/// A vehicle's or character's handle on the mesh: holds the path object that route queries
/// fill in, so each query reuses the same storage.
class NavMeshAgent : public Component {
 public:
  int areaMask = kAllAreas;  ///< areas the agent's own routes may cross
  NavMeshPath path;
};

/// How the current mesh came to be.
struct NavBuildReport {
  bool fromCache = false;  ///< loaded from the cache directory instead of built
  int tiles = 0;           ///< tiles holding polygons
  double milliseconds = 0;
};

/// The navigation mesh of a world, built from every active NavMeshSource and NavAreaVolume.
class Navigation : public WorldSystem {
 public:
  explicit Navigation(World& world);
  ~Navigation() override;
  Navigation(const Navigation&) = delete;
  Navigation& operator=(const Navigation&) = delete;

  /// The world's navigation system, added to it on first use.
  static Navigation& Get(World& world);

  /// Index of a named area; -1 for an unknown name.
  static int GetAreaFromName(std::string_view name);

  /// Where built meshes are kept, one file per set of inputs; empty (the default) keeps none.
  void SetCacheDirectory(std::string directory);

  /// Rebuilds the mesh from the sources and volumes now active in the world, or loads it from
  /// the cache when the same inputs were built before. Refused sources and volumes are logged
  /// (naming their object) and left out. Queries build once by themselves if this was never
  /// called.
  void Build();
  bool built() const;
  const NavBuildReport& lastBuild() const;

  /// The point of the mesh nearest `point` within `max_distance` whose area is in
  /// `area_mask`; false (and `hit.hit` false) when there is none.
  bool SamplePosition(Vec3 point, float max_distance, int area_mask, NavMeshHit& hit);

  /// A route over polygons whose area is in `area_mask`. Each end is first snapped onto such a
  /// polygon within 2 m. True for a Complete or Partial path; false, with no corners and
  /// status Invalid, when there is no route.
  bool CalculatePath(Vec3 from, Vec3 to, int area_mask, NavMeshPath& path);

  /// Each newly loaded scene gets its own mesh.
  void SceneLoaded() override { Build(); }

 private:
  friend struct NavigationInternals;  // the engine's and kits' own view of the built mesh
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace ark
