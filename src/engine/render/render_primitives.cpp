/*
 * Turns unit shapes into flat-shaded triangles and keeps the finished meshes by name. Each shape
 * maps its corner points through the placement matrix and hands them to Triangle, which stores
 * three corners and one LOD tag. Build then filters by tag, merges equal corners and measures the
 * bounds. FindMesh runs this chain once per known name and answers later calls from its cache.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>

#include "engine/render/render_mesh.h"

namespace ark {
namespace {

// Points are placed before Triangle works out the normal, so uneven scales need no separate normal
// matrix. A mirroring matrix would reverse the winding and turn the faces inward.
Vec3 Apply(const Mat4& m, Vec3 p) {
  return Vec3(m * glm::vec4(p, 1));
}

// Angles run from +X towards +Z, which is clockwise seen from above; the corner orders in
// Cylinder, Cone and Sphere depend on it.
Vec3 OnCircle(float angle, float radius, float y) {
  return {std::cos(angle) * radius, y, std::sin(angle) * radius};
}

float Step(int i, int count) {
  return 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(count);
}

}  // namespace

Mat4 Place(Vec3 position, Vec3 scale, Vec3 euler_degrees) {
  return glm::translate(Mat4(1), position) * glm::mat4_cast(EulerToQuat(euler_degrees)) *
         glm::scale(Mat4(1), scale);
}

void MeshBuilder::Triangle(Vec3 a, Vec3 b, Vec3 c, Color color) {
  // Its length is twice the triangle's area and its direction the side the triangle faces.
  const Vec3 cross = glm::cross(b - a, c - a);
  const float length = glm::length(cross);
  // Returning before either list grows keeps them in step. It also avoids a division by zero,
  // whose NaN normal could not be ordered by the map in Build.
  if (length < 1e-9f) return;  // degenerate: no area to draw
  const Vec3 normal = cross / length;
  for (Vec3 p : {a, b, c}) corners_.push_back({p, normal, color});
  // One tag per three corners; Build finds it again as lods_[i / 3].
  lods_.push_back(lod_);
  has_far_ = has_far_ || lod_ != Lod::Both;
}

void MeshBuilder::Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color) {
  // Split along a-c. Each half gets its own normal, so a bent quad shows a crease there.
  Triangle(a, b, c, color);
  Triangle(a, c, d, color);
}

void MeshBuilder::Box(const Mat4& m, Color color) {
  auto p = [&](float x, float y, float z) { return Apply(m, {x * 0.5f, y * 0.5f, z * 0.5f}); };
  Quad(p(-1, -1, 1), p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1), color);      // +Z
  Quad(p(1, -1, -1), p(-1, -1, -1), p(-1, 1, -1), p(1, 1, -1), color);  // -Z
  Quad(p(1, -1, 1), p(1, -1, -1), p(1, 1, -1), p(1, 1, 1), color);      // +X
  Quad(p(-1, -1, -1), p(-1, -1, 1), p(-1, 1, 1), p(-1, 1, -1), color);  // -X
  Quad(p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1), p(-1, 1, -1), color);      // +Y
  Quad(p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1), p(-1, -1, 1), color);  // -Y
}

void MeshBuilder::Cylinder(const Mat4& m, Color color, int segments) {
  const Vec3 top = Apply(m, {0, 0.5f, 0}), bottom = Apply(m, {0, -0.5f, 0});
  for (int i = 0; i < segments; ++i) {
    const float a0 = Step(i, segments), a1 = Step(i + 1, segments);
    const Vec3 b0 = Apply(m, OnCircle(a0, 0.5f, -0.5f)), b1 = Apply(m, OnCircle(a1, 0.5f, -0.5f));
    const Vec3 t0 = Apply(m, OnCircle(a0, 0.5f, 0.5f)), t1 = Apply(m, OnCircle(a1, 0.5f, 0.5f));
    Quad(b0, t0, t1, b1, color);
    Triangle(top, t1, t0, color);
    Triangle(bottom, b0, b1, color);
  }
}

void MeshBuilder::Cone(const Mat4& m, Color color, int segments) {
  const Vec3 tip = Apply(m, {0, 0.5f, 0}), bottom = Apply(m, {0, -0.5f, 0});
  for (int i = 0; i < segments; ++i) {
    const Vec3 b0 = Apply(m, OnCircle(Step(i, segments), 0.5f, -0.5f));
    const Vec3 b1 = Apply(m, OnCircle(Step(i + 1, segments), 0.5f, -0.5f));
    Triangle(b0, tip, b1, color);
    Triangle(bottom, b0, b1, color);
  }
}

void MeshBuilder::Sphere(const Mat4& m, Color color, int segments, int rings, int first_ring,
                         int last_ring) {
  auto point = [&](int ring, int seg) {
    const float polar =
        std::numbers::pi_v<float> * static_cast<float>(ring) / static_cast<float>(rings);
    return Apply(m, OnCircle(Step(seg, segments), 0.5f * std::sin(polar), 0.5f * std::cos(polar)));
  };
  for (int r = first_ring; r < (last_ring < 0 ? rings : last_ring); ++r)
    for (int s = 0; s < segments; ++s) {
      const Vec3 a = point(r, s), b = point(r, s + 1), c = point(r + 1, s + 1), d = point(r + 1, s);
      // At the top pole a and b are the same point, and at the bottom one c and d are, so a single
      // triangle fills the cell.
      if (r == 0)
        Triangle(a, c, d, color);
      else if (r == rings - 1)
        Triangle(a, b, d, color);
      else
        Quad(a, b, c, d, color);
    }
}

void MeshBuilder::Prism(const Mat4& m, Color color) {
  auto p = [&](float x, float y, float z) { return Apply(m, {x * 0.5f, y * 0.5f, z * 0.5f}); };
  const Vec3 top_back = p(0, 1, -1), top_front = p(0, 1, 1);
  Quad(p(-1, -1, -1), p(-1, -1, 1), top_front, top_back, color);  // left slope
  Quad(p(1, -1, 1), p(1, -1, -1), top_back, top_front, color);    // right slope
  Triangle(p(-1, -1, 1), p(1, -1, 1), top_front, color);          // front gable
  Triangle(p(1, -1, -1), p(-1, -1, -1), top_back, color);         // back gable
  Quad(p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1), p(-1, -1, 1), color);
}

MeshData MeshBuilder::Build(bool far) const {
  struct Key {
    std::array<float, 10> v;
    // Corners merge only when position, normal and colour are all exactly equal, which keeps edges
    // hard: the plain box has 36 corners and ends with 24 vertices, four per face.
    bool operator<(const Key& o) const { return v < o.v; }
  };
  MeshData mesh;
  mesh.name = name_;
  std::map<Key, std::uint32_t> seen;
  for (std::size_t i = 0; i < corners_.size(); ++i) {
    if (lods_[i / 3] == (far ? Lod::NearOnly : Lod::FarOnly)) continue;
    const MeshVertex& c = corners_[i];
    const Key key{{c.position.x, c.position.y, c.position.z, c.normal.x, c.normal.y, c.normal.z,
                   c.color.r, c.color.g, c.color.b, c.color.a}};
    // The offered value is the index the corner would get if new. For a known corner emplace keeps
    // the earlier index, so it->second is right in both cases.
    auto [it, added] = seen.emplace(key, static_cast<std::uint32_t>(mesh.vertices.size()));
    if (added) mesh.vertices.push_back(c);
    mesh.indices.push_back(it->second);
  }
  // front() needs a vertex; an empty mesh keeps its zero bounds and radius.
  if (mesh.vertices.empty()) return mesh;
  mesh.boundsMin = mesh.boundsMax = mesh.vertices.front().position;
  for (const MeshVertex& v : mesh.vertices) {
    mesh.boundsMin = glm::min(mesh.boundsMin, v.position);
    mesh.boundsMax = glm::max(mesh.boundsMax, v.position);
  }
  // Needs a second pass, because the centre is known only once the bounds are final.
  for (const MeshVertex& v : mesh.vertices)
    mesh.radius = std::max(mesh.radius, glm::length(v.position - mesh.center()));
  return mesh;
}

bool BuildNamedMesh(std::string_view name, MeshBuilder& b) {
  if (name == "box")
    b.Box(Mat4(1), kTinted);
  else if (name == "sphere") {
    b.SetLod(Lod::NearOnly);
    b.Sphere(Mat4(1), kTinted, 12, 8);
    b.SetLod(Lod::FarOnly);
    b.Sphere(Mat4(1), kTinted, 8, 5);
  } else if (name == "cylinder")
    b.Cylinder(Place({0, 0, 0}, {1, 2, 1}), kTinted, 12);
  else if (name == "capsule") {
    b.Cylinder(Place({0, 0, 0}, {1, 1, 1}), kTinted, 12);
    // Rings 0 to 4 of 8 form the upper dome, whose rim meets the cylinder's end at y 0.5. With the
    // lower dome the capsule is 2 high.
    b.Sphere(Place({0, 0.5f, 0}, {1, 1, 1}), kTinted, 12, 8, 0, 4);
    b.Sphere(Place({0, -0.5f, 0}, {1, 1, 1}), kTinted, 12, 8, 4, 8);
  } else if (name == "plane") {
    b.Quad({-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}, kTinted);
  } else {
    return BuildModel(name, b);
  }
  return true;
}

const MeshData* FindMesh(std::string_view name, bool far) {
  struct Versions {
    MeshData near, far;
    bool has_far = false;
  };
  static std::map<std::string, Versions, std::less<>> cache;
  auto it = cache.find(name);
  if (it == cache.end()) {
    MeshBuilder builder{std::string(name)};
    // Unknown names are not cached, so each request for one tries the build again.
    if (!BuildNamedMesh(name, builder)) return nullptr;
    Versions v{builder.Build(false), builder.hasFarVersion() ? builder.Build(true) : MeshData{},
               builder.hasFarVersion()};
    // Map nodes do not move and nothing is erased, so pointers already handed out stay valid as
    // more meshes are added.
    it = cache.emplace(std::string(name), std::move(v)).first;
  }
  return far && it->second.has_far ? &it->second.far : &it->second.near;
}

}  // namespace ark
