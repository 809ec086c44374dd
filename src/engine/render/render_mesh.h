#pragma once
// Generated meshes on the CPU: flat-shaded triangles with per-vertex colour. A vertex colour
// with alpha 1 is tinted by the renderer's material colour (a model's body); alpha 0 keeps its
// own colour (wheels, windows, eyes).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace ark {

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
  Color color;
};

struct MeshData {
  std::string name;
  std::vector<MeshVertex> vertices;    // each distinct corner once
  std::vector<std::uint32_t> indices;  // three per triangle
  Vec3 boundsMin{0, 0, 0};
  Vec3 boundsMax{0, 0, 0};
  /// Radius of a sphere around the bounds' centre holding every vertex.
  float radius = 0;
  Vec3 center() const { return (boundsMin + boundsMax) * 0.5f; }
};

/// Colour of tinted parts.
inline constexpr Color kTinted{1, 1, 1, 1};
/// A colour that the material does not tint.
constexpr Color Fixed(float r, float g, float b) {
  return Color{r, g, b, 0};
}

/// Which version of a mesh a part belongs to: models have a near one and a far one with
/// fewer triangles, drawn where the model covers few pixels.
enum class Lod { Both, NearOnly, FarOnly };

/// Appends flat-shaded parts, each placed by a matrix.
class MeshBuilder {
 public:
  explicit MeshBuilder(std::string name) : name_(std::move(name)) {}
  /// Parts added from now on go into these versions.
  void SetLod(Lod lod) { lod_ = lod; }
  /// True once a part was added to one version only.
  bool hasFarVersion() const { return has_far_; }
  /// Triangle with its face normal; counter-clockwise seen from the side it faces.
  void Triangle(Vec3 a, Vec3 b, Vec3 c, Color color);
  void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color);
  /// Unit cube centred on the origin.
  void Box(const Mat4& place, Color color);
  /// Radius 0.5 along Y from -0.5 to 0.5.
  void Cylinder(const Mat4& place, Color color, int segments = 12);
  /// Radius 0.5 at y -0.5 narrowing to a point at y 0.5.
  void Cone(const Mat4& place, Color color, int segments = 10);
  /// Diameter 1; the rings from `first_ring` to `last_ring` (top to bottom) of `rings`, so that
  /// half of an even count makes a dome.
  void Sphere(const Mat4& place, Color color, int segments = 12, int rings = 7, int first_ring = 0,
              int last_ring = -1);
  /// Triangular prism: a unit box whose top edge runs along Z at x 0 (roofs, wedges).
  void Prism(const Mat4& place, Color color);
  /// The near or far version, with the corners that triangles of one face share merged.
  MeshData Build(bool far) const;

 private:
  std::string name_;
  std::vector<MeshVertex> corners_;  // three per triangle
  std::vector<Lod> lods_;            // one per triangle
  Lod lod_ = Lod::Both;
  bool has_far_ = false;
};

/// Placement helper: translate, then Euler rotation (degrees), then scale.
Mat4 Place(Vec3 position, Vec3 scale, Vec3 euler_degrees = {0, 0, 0});

/// The mesh of a name (see MeshRenderer in platform/render.h), built once; nullptr for an
/// unknown name. `far` asks for the version with fewer triangles (the same mesh when the
/// name has no such version).
const MeshData* FindMesh(std::string_view name, bool far = false);
/// Builds a named primitive or model; false for an unknown name.
bool BuildNamedMesh(std::string_view name, MeshBuilder& builder);
bool BuildModel(std::string_view name, MeshBuilder& builder);

/// A road strip along `path` (at least two points), `width` wide, with edge lines and centre
/// dashes.
MeshData BuildRoad(const std::vector<Vec3>& path, float width);
/// Key that identifies a road's shape, for caching.
std::string RoadKey(const std::vector<Vec3>& path, float width);

}  // namespace ark
