/*
 * Flattens a world's enabled NavMeshSource and NavAreaVolume components into the arrays a mesh
 * build starts from, and hashes them into a cache key. GatherNavInput feeds an InputCollector,
 * sources first, and Finish adds the bounds and moves the result out. Vertices take three floats,
 * triangles three indices, and `areas` has one entry per triangle; those arrays must grow
 * together. Components are checked before anything is stored, so a refused one leaves no trace.
 */
#include "engine/navigation/nav_input.h"

#include <recastnavigation/Recast.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>
#include <string>

#include "engine/navigation/nav_areas.h"
#include "engine/navigation/nav_hash.h"
#include "platform/game_object.h"
#include "platform/navigation.h"
#include "platform/transform.h"
#include "platform/world.h"

namespace ark {
namespace {

// Bumped whenever the build pipeline changes what it makes of the same inputs.
constexpr std::uint32_t kNavBuildVersion = 1;

// Only logs; the caller must still return without adding anything.
void Refuse(const Component& c, const std::string& problem) {
  c.LogError(problem + "; left out of the mesh");
}

std::string Text(Vec3 v) {
  char text[64];
  std::snprintf(text, sizeof text, "(%g, %g, %g)", v.x, v.y, v.z);
  return text;
}

bool BoxSizeValid(const Component& c, Vec3 size) {
  if (IsFinite(size) && size.x > 0 && size.y > 0 && size.z > 0) return true;
  Refuse(c, "size " + Text(size) + " must be positive on every axis");
  return false;
}

// A negative result has already been reported, so callers just stop.
int AreaOf(const Component& c, const std::string& name) {
  const int area = Navigation::GetAreaFromName(name);
  if (area < 0) Refuse(c, "unknown area '" + name + "'");
  return area;
}

/// The eight corners of a box of `size` centred on `t`'s origin, in world space.
std::array<Vec3, 8> BoxCorners(const Transform& t, Vec3 size) {
  std::array<Vec3, 8> corners;
  // The bits of `i` pick the sides: corner 5 is binary 101, so +x, -y, +z. AddBox's face table
  // depends on this order.
  for (int i = 0; i < 8; ++i) {
    const Vec3 local((i & 1 ? 0.5f : -0.5f) * size.x, (i & 2 ? 0.5f : -0.5f) * size.y,
                     (i & 4 ? 0.5f : -0.5f) * size.z);
    corners[i] = t.TransformPoint(local);
  }
  return corners;
}

bool MeshValid(const NavMeshSource& s) {
  const std::size_t n = s.indices.size();
  if (n < 3) {
    Refuse(s, std::to_string(n) + " indices are fewer than one triangle");
    return false;
  }
  if (n % 3 != 0) {
    Refuse(s, "index count " + std::to_string(n) + " is not a multiple of 3");
    return false;
  }
  // Also catches indices given without vertices, since no index is then in range.
  for (std::size_t i = 0; i < n; ++i) {
    const int index = s.indices[i];
    if (index < 0 || index >= static_cast<int>(s.vertices.size())) {
      Refuse(s, "index " + std::to_string(index) + " at position " + std::to_string(i) +
                    " is outside the " + std::to_string(s.vertices.size()) + " vertices");
      return false;
    }
  }
  // Vertices no triangle uses are checked too, because AddMesh copies them all and Finish counts
  // them in the bounds.
  for (std::size_t i = 0; i < s.vertices.size(); ++i) {
    if (!IsFinite(s.vertices[i])) {
      Refuse(s, "vertex " + std::to_string(i) + " is not finite");
      return false;
    }
  }
  return true;
}

class InputCollector {
 public:
  explicit InputCollector(const NavBuildSettings& settings) : settings_(settings) {}

  void AddSource(const NavMeshSource& s) {
    const int area = AreaOf(s, s.area);
    if (area < 0) return;
    // The triangle count before this source, so that MarkWalkable touches only what it adds.
    const std::size_t first = input_.areas.size();
    // Either list makes it a mesh, so a half-filled one is reported instead of silently becoming a
    // box.
    const bool mesh = !s.vertices.empty() || !s.indices.empty();
    if (mesh) {
      if (!MeshValid(s)) return;
      AddMesh(s);
    } else {
      if (!BoxSizeValid(s, s.size)) return;
      AddBox(BoxCorners(s.transform(), s.size));
    }
    MarkWalkable(first, ToRecastArea(area));
  }

  // Reduces the box to an upright prism: its outline seen from above, between its lowest and
  // highest corners. A tilted box therefore covers more than its own shape.
  void AddVolume(const NavAreaVolume& v) {
    const int area = AreaOf(v, v.area);
    if (area < 0 || !BoxSizeValid(v, v.size)) return;
    const std::array<Vec3, 8> corners = BoxCorners(v.transform(), v.size);
    NavVolume volume;
    volume.area = ToRecastArea(area);
    volume.minY = std::numeric_limits<float>::max();
    volume.maxY = std::numeric_limits<float>::lowest();
    for (const Vec3& c : corners) {
      volume.minY = std::min(volume.minY, c.y);
      volume.maxY = std::max(volume.maxY, c.y);
    }
    const std::vector<Vec2> hull = FootprintHull(corners);
    // Happens when the transform flattens the box, for instance into a line seen from above.
    if (hull.size() < 3) {
      Refuse(v, "its footprint seen from above has no area");
      return;
    }
    volume.minXZ = volume.maxXZ = hull.front();
    for (const Vec2& p : hull) {
      // The hull's second coordinate is world z; y is stored as 0 because the height range is kept
      // apart.
      volume.outline.insert(volume.outline.end(), {p.x, 0.0f, p.y});
      volume.minXZ = glm::min(volume.minXZ, p);
      volume.maxXZ = glm::max(volume.maxXZ, p);
    }
    input_.volumes.push_back(std::move(volume));
  }

  // Call last, as it empties the collector. Without vertices the bounds keep their defaults.
  NavInput Finish() {
    if (!input_.vertices.empty()) {
      Vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
      for (std::size_t i = 0; i < input_.vertices.size(); i += 3) {
        const Vec3 p(input_.vertices[i], input_.vertices[i + 1], input_.vertices[i + 2]);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
      }
      input_.boundsMin = lo;
      input_.boundsMax = hi;
    }
    return std::move(input_);
  }

 private:
  int AddVertex(Vec3 p) {
    input_.vertices.insert(input_.vertices.end(), {p.x, p.y, p.z});
    // Three floats per vertex: when the array has grown to 9, the new vertex is number 2.
    return static_cast<int>(input_.vertices.size() / 3) - 1;
  }

  void AddTriangle(int a, int b, int c) {
    input_.triangles.insert(input_.triangles.end(), {a, b, c});
    // A placeholder that keeps one area per triangle until MarkWalkable fills it in.
    input_.areas.push_back(0);
  }

  void AddMesh(const NavMeshSource& s) {
    const Mat4 m = s.transform().localToWorldMatrix();
    // A mirroring pose turns faces inside out; swapping two corners turns them back.
    const bool mirrored = glm::determinant(m) < 0;
    // Source indices start at 0, so they are shifted past the vertices already stored: index 2
    // with base 100 becomes 102.
    const int base = static_cast<int>(input_.vertices.size() / 3);
    for (const Vec3& v : s.vertices) AddVertex(Vec3(m * glm::vec4(v, 1)));
    for (std::size_t i = 0; i + 2 < s.indices.size(); i += 3) {
      const int a = base + s.indices[i], b = base + s.indices[i + 1], c = base + s.indices[i + 2];
      if (mirrored)
        AddTriangle(a, c, b);
      else
        AddTriangle(a, b, c);
    }
  }

  void AddBox(const std::array<Vec3, 8>& corners) {
    // Faces as corner quads (corner bits: 1 = +x, 2 = +y, 4 = +z), each wound outward.
    static constexpr int kFaces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 4, 6, 2},
                                         {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}};
    Vec3 centre(0);
    for (const Vec3& c : corners) centre += c / 8.0f;
    int ids[8];
    for (int i = 0; i < 8; ++i) ids[i] = AddVertex(corners[i]);
    for (const auto& f : kFaces) {
      for (int t = 0; t < 2; ++t) {
        // Splits the quad into a fan around its first corner: corners 0, 1, 2, then 0, 2, 3.
        int a = f[0], b = f[1 + t], c = f[2 + t];
        const Vec3 normal = glm::cross(corners[b] - corners[a], corners[c] - corners[a]);
        // A normal pointing towards the centre means the transform mirrored the box; swapping two
        // corners turns the face outward again, which the slope test needs.
        if (glm::dot(normal, (corners[a] + corners[b] + corners[c]) / 3.0f - centre) < 0)
          std::swap(b, c);
        AddTriangle(ids[a], ids[b], ids[c]);
      }
    }
  }

  // Gives the new triangles their area, then lets Recast reset those too steep or facing down to
  // its null area. Winding decides which way a face points, so it must be right by now. The index
  // array is offset by three per triangle: after one box of 12, the next starts at 36.
  void MarkWalkable(std::size_t first, unsigned char area) {
    std::fill(input_.areas.begin() + first, input_.areas.end(), area);
    rcContext context(false);
    rcClearUnwalkableTriangles(
        &context, settings_.agentSlope, input_.vertices.data(),
        static_cast<int>(input_.vertices.size() / 3), input_.triangles.data() + first * 3,
        static_cast<int>(input_.areas.size() - first), input_.areas.data() + first);
  }

  // Monotone chain: sorted points are swept forward for one side of the hull and backward for the
  // other.
  static std::vector<Vec2> FootprintHull(const std::array<Vec3, 8>& corners) {
    std::vector<Vec2> points;
    for (const Vec3& c : corners) points.emplace_back(c.x, c.z);
    std::sort(points.begin(), points.end(),
              [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    const auto turn = [](Vec2 o, Vec2 a, Vec2 b) {
      // Positive for a left turn, 0 for points in line. Popping at 0 also drops duplicates, so an
      // upright box, whose top and bottom corners coincide, yields 4 points from 8.
      return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    std::vector<Vec2> hull(points.size() * 2);
    std::size_t k = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
      while (k >= 2 && turn(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
      hull[k++] = points[i];
    }
    // `lower` keeps the backward sweep from popping the finished first side.
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
      while (k >= lower && turn(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
      hull[k++] = points[i];
    }
    // The sweep ends on the point it began with, so the repeat is cut off.
    hull.resize(k > 1 ? k - 1 : k);
    return hull;
  }

  // A reference, so the settings must outlive the collector.
  const NavBuildSettings& settings_;
  NavInput input_;
};

}  // namespace

// Any new setting or input that affects the mesh must be added here, or a stale cache file would
// still match. Bounds are left out because they follow from the vertices and outlines.
std::uint64_t NavInput::Key(const NavBuildSettings& s) const {
  NavHasher h;
  h.AddValue(kNavBuildVersion);
  for (float f :
       {s.agentRadius, s.agentHeight, s.agentClimb, s.agentSlope, s.cellSize, s.cellHeight,
        s.maxEdgeLength, s.maxSimplificationError, s.detailSampleDistance, s.detailSampleMaxError})
    h.AddValue(f);
  for (int i : {s.tileSize, s.minRegionSize, s.mergeRegionSize}) h.AddValue(i);
  // AddSpan hashes the length first, so moving an element from one array to the next changes the
  // key.
  h.AddSpan(std::span<const float>(vertices));
  h.AddSpan(std::span<const int>(triangles));
  h.AddSpan(std::span<const unsigned char>(areas));
  h.AddValue(volumes.size());
  for (const NavVolume& v : volumes) {
    h.AddSpan(std::span<const float>(v.outline));
    h.AddValue(v.minY);
    h.AddValue(v.maxY);
    h.AddValue(v.area);
  }
  return h.value();
}

NavInput GatherNavInput(const World& world, const NavBuildSettings& settings) {
  InputCollector collector(settings);
  // The order found here sets the order of the arrays, and so affects the key.
  for (const NavMeshSource* s : world.FindObjectsOfType<NavMeshSource>())
    if (s->enabled()) collector.AddSource(*s);
  for (const NavAreaVolume* v : world.FindObjectsOfType<NavAreaVolume>())
    if (v->enabled()) collector.AddVolume(*v);
  return collector.Finish();
}

}  // namespace ark
