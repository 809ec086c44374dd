#pragma once
// Bullet shapes built from collider components, with the checks that keep bad sizes out.

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <array>
#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/physics.h"

namespace ark {

enum class ShapeKind { None, Box, Sphere, Capsule, Mesh };

ShapeKind ShapeKindOf(const Collider& collider);

/// Everything a collider's shape is built from; when any of it changes the shape is rebuilt.
struct ShapeKey {
  ShapeKind kind = ShapeKind::None;
  std::array<float, 9> values{};  // center, the kind's sizes, the transform's lossy scale
  int direction = 0;
  const Vec3* vertices = nullptr;
  std::size_t vertex_count = 0;
  const int* indices = nullptr;
  std::size_t index_count = 0;
  unsigned revision = 0;

  /// Floats compare bit by bit, so that an unchanged NaN is not taken for a change.
  bool operator==(const ShapeKey& other) const;
  /// Whether KeyOf(collider, kind, scale) would equal this key; builds none, and is inline,
  /// for the check of every collider at every step.
  bool Describes(const Collider& collider, const Vec3& scale) const {
    return SameBits(&values[3], scale) && DescribesFields(collider);
  }
  /// The same for the scale the key was made with: the collider's own fields alone.
  bool DescribesFields(const Collider& collider) const;

 private:
  static bool SameBits(const float* key, const Vec3& v) {
    return std::memcmp(key, &v[0], 3 * sizeof(float)) == 0;
  }
};

inline bool ShapeKey::DescribesFields(const Collider& collider) const {
  if (!SameBits(&values[0], collider.center)) return false;
  switch (kind) {
    case ShapeKind::Box:
      return SameBits(&values[6], static_cast<const BoxCollider&>(collider).size);
    case ShapeKind::Sphere: {
      const float radius = static_cast<const SphereCollider&>(collider).radius;
      return std::memcmp(&values[6], &radius, sizeof radius) == 0;
    }
    case ShapeKind::Capsule: {
      const auto& capsule = static_cast<const CapsuleCollider&>(collider);
      const float sizes[2] = {capsule.radius, capsule.height};
      return std::memcmp(&values[6], sizes, sizeof sizes) == 0 && direction == capsule.direction;
    }
    case ShapeKind::Mesh: {
      const auto& mesh = static_cast<const MeshCollider&>(collider);
      return vertices == mesh.vertices.data() && vertex_count == mesh.vertices.size() &&
             indices == mesh.indices.data() && index_count == mesh.indices.size() &&
             revision == mesh.revision();
    }
    case ShapeKind::None:
      return true;
  }
  return true;
}

ShapeKey KeyOf(const Collider& collider, ShapeKind kind, Vec3 scale);

/// A Bullet shape and the triangle data it reads (declared first, so it outlives the shape).
struct BuiltShape {
  std::vector<btScalar> vertices;
  std::vector<int> indices;
  std::unique_ptr<btTriangleIndexVertexArray> mesh;
  std::unique_ptr<btCollisionShape> shape;
};

/// The shape of `collider` at the lossy `scale` of its transform; nullptr when it has none: an
/// error line names the object and the field when a size is zero, negative or not finite (or
/// the collider has no shape kind); an empty mesh makes no shape silently.
std::unique_ptr<BuiltShape> BuildShape(const Collider& collider, ShapeKind kind, Vec3 scale);

}  // namespace ark
