/*
 * Turns a collider component and its transform's scale into a Bullet shape, and into a key that
 * tells later whether that shape is still current. ShapeKindOf picks the kind, which KeyOf and
 * BuildShape then trust for their unchecked casts, so it has to come from the same collider.
 * BuildShape checks centre and scale, then hands over to one builder per kind, which checks its
 * own sizes. Bad values are logged and give nullptr instead of reaching Bullet.
 */
#include "engine/physics/physics_shapes.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/physics/physics_convert.h"
#include "platform/game_object.h"
#include "platform/log.h"

namespace ark {
namespace {

// An upper limit: BuildBox takes a smaller margin for thin boxes.
constexpr float kBoxMargin = 0.04f;  // Bullet's usual margin, kept inside the box

bool Positive(float value) {
  return std::isfinite(value) && value > 0;
}
bool Positive(Vec3 v) {
  return Positive(v.x) && Positive(v.y) && Positive(v.z);
}

void Refuse(const Collider& collider, const std::string& what) {
  collider.LogError(what + "; the collider is left out of physics until it is fixed.");
}

// Takes ownership of `shape`. The triangle fields stay empty, as boxes, spheres and capsules read
// no outside data.
std::unique_ptr<BuiltShape> Wrap(btCollisionShape* shape) {
  auto built = std::make_unique<BuiltShape>();
  built->shape.reset(shape);
  return built;
}

std::unique_ptr<BuiltShape> BuildBox(const BoxCollider& box, Vec3 scale) {
  if (!Positive(box.size)) {
    Refuse(box, "size " + DescribeVec(box.size) + " must be finite and above zero on every axis");
    return nullptr;
  }
  // Bullet takes half extents: size 2 at scale 3 gives 3.
  const Vec3 half = box.size * scale * 0.5f;
  auto* shape = new btBoxShape(ToBt(half));
  // The margin is a fifth of the thinnest half extent, up to the limit: a half extent of 0.05 gets
  // 0.01, while 0.5 would get 0.1 and is held to 0.04. A fixed margin would be as thick as a very
  // thin slab itself.
  shape->setMargin(std::min(kBoxMargin, 0.2f * std::min({half.x, half.y, half.z})));
  return Wrap(shape);
}

std::unique_ptr<BuiltShape> BuildSphere(const SphereCollider& sphere, Vec3 scale) {
  if (!Positive(sphere.radius)) {
    Refuse(sphere, "radius " + DescribeNumber(sphere.radius) + " must be finite and above zero");
    return nullptr;
  }
  // A Bullet sphere cannot be stretched, so the largest axis decides: radius 0.5 at scale (1, 2,
  // 3) becomes 1.5.
  return Wrap(new btSphereShape(sphere.radius * std::max({scale.x, scale.y, scale.z})));
}

std::unique_ptr<BuiltShape> BuildCapsule(const CapsuleCollider& capsule, Vec3 scale) {
  if (!Positive(capsule.radius) || !Positive(capsule.height)) {
    Refuse(capsule, "radius " + DescribeNumber(capsule.radius) + " and height " +
                        DescribeNumber(capsule.height) + " must be finite and above zero");
    return nullptr;
  }
  const int axis = capsule.direction;
  // Checked before `axis` is used to index the scale below.
  if (axis < 0 || axis > 2) {
    Refuse(capsule, "direction " + std::to_string(axis) + " must be 0 (x), 1 (y) or 2 (z)");
    return nullptr;
  }
  // The two axes across the capsule set its radius, the larger winning; the axis along it scales
  // the height. With direction 1, radius 0.5, height 2 and scale (1, 3, 1), the radius stays 0.5
  // and the straight part is 2 * 3 - 1 = 5. At scale (2, 1, 1) the radius is 1 and the straight
  // part 0, which leaves a sphere.
  const float radius = capsule.radius * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
  // Bullet measures the straight part between the cap centres; the component measures end to end.
  const float straight = std::max(capsule.height * scale[axis] - 2 * radius, 0.0f);
  if (axis == 0) return Wrap(new btCapsuleShapeX(radius, straight));
  if (axis == 2) return Wrap(new btCapsuleShapeZ(radius, straight));
  return Wrap(new btCapsuleShape(radius, straight));
}

// Returns the first fault found, or an empty string. Bullet follows the indices without checking
// them against the vertex count, so a bad one would read outside the array.
std::string CheckMesh(const MeshCollider& mesh) {
  if (mesh.indices.size() % 3 != 0)
    return "indices hold " + std::to_string(mesh.indices.size()) + " entries, not a multiple of 3";
  for (std::size_t i = 0; i < mesh.indices.size(); ++i) {
    const int index = mesh.indices[i];
    // The sign is tested first, because a negative index turns into a huge number in the cast.
    if (index < 0 || static_cast<std::size_t>(index) >= mesh.vertices.size())
      return "indices[" + std::to_string(i) + "] is " + std::to_string(index) + ", outside the " +
             std::to_string(mesh.vertices.size()) + " vertices";
  }
  for (std::size_t i = 0; i < mesh.vertices.size(); ++i)
    if (!IsFinite(mesh.vertices[i])) return "vertices[" + std::to_string(i) + "] is not finite";
  return {};
}

std::unique_ptr<BuiltShape> BuildMesh(const MeshCollider& mesh, Vec3 scale) {
  if (const std::string fault = CheckMesh(mesh); !fault.empty()) {
    Refuse(mesh, fault);
    return nullptr;
  }
  // An empty mesh is no error, so nothing is logged; it must not go further, as there is no
  // triangle to build a tree from.
  if (mesh.indices.empty()) return nullptr;
  // The triangle array keeps pointers into these two vectors and copies nothing. Both must be
  // filled before it is made and not resized afterwards, and they must live as long as the shape.
  auto built = std::make_unique<BuiltShape>();
  built->indices = mesh.indices;
  // The scale is baked into the vertices, so a new scale needs a new shape. They are stored as
  // btScalar, three per vertex without gaps, which is the stride given below.
  for (Vec3 v : mesh.vertices)
    for (int axis = 0; axis < 3; ++axis) built->vertices.push_back(v[axis] * scale[axis]);
  built->mesh = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(built->indices.size() / 3), built->indices.data(),
      static_cast<int>(3 * sizeof(int)), static_cast<int>(mesh.vertices.size()),
      built->vertices.data(), static_cast<int>(3 * sizeof(btScalar)));
  built->shape = std::make_unique<btBvhTriangleMeshShape>(built->mesh.get(), true);
  return built;
}

}  // namespace

ShapeKind ShapeKindOf(const Collider& collider) {
  if (dynamic_cast<const BoxCollider*>(&collider)) return ShapeKind::Box;
  if (dynamic_cast<const SphereCollider*>(&collider)) return ShapeKind::Sphere;
  if (dynamic_cast<const CapsuleCollider*>(&collider)) return ShapeKind::Capsule;
  if (dynamic_cast<const MeshCollider*>(&collider)) return ShapeKind::Mesh;
  return ShapeKind::None;
}

bool ShapeKey::operator==(const ShapeKey& other) const {
  // Mesh data is compared by address and count, not by content: an edit in place that keeps both
  // shows only through `revision`.
  return kind == other.kind &&
         std::memcmp(values.data(), other.values.data(), sizeof values) == 0 &&
         direction == other.direction && vertices == other.vertices &&
         vertex_count == other.vertex_count && indices == other.indices &&
         index_count == other.index_count && revision == other.revision;
}

ShapeKey KeyOf(const Collider& collider, ShapeKind kind, Vec3 scale) {
  ShapeKey key;
  key.kind = kind;
  // The layout is centre in 0 to 2, scale in 3 to 5 and the kind's sizes from 6. Describes and
  // DescribesFields read the same positions, so all three must change together. Slots a kind does
  // not use stay zero, so they never make two keys differ.
  std::size_t n = 0;
  auto put = [&](Vec3 v) {
    for (int axis = 0; axis < 3; ++axis) key.values[n++] = v[axis];
  };
  put(collider.center);
  put(scale);
  switch (kind) {
    case ShapeKind::Box:
      put(static_cast<const BoxCollider&>(collider).size);
      break;
    case ShapeKind::Sphere:
      key.values[n] = static_cast<const SphereCollider&>(collider).radius;
      break;
    case ShapeKind::Capsule: {
      const auto& capsule = static_cast<const CapsuleCollider&>(collider);
      key.values[n] = capsule.radius;
      key.values[n + 1] = capsule.height;
      key.direction = capsule.direction;
      break;
    }
    case ShapeKind::Mesh: {
      const auto& mesh = static_cast<const MeshCollider&>(collider);
      key.vertices = mesh.vertices.data();
      key.vertex_count = mesh.vertices.size();
      key.indices = mesh.indices.data();
      key.index_count = mesh.indices.size();
      key.revision = mesh.revision();
      break;
    }
    case ShapeKind::None:
      break;
  }
  return key;
}

std::unique_ptr<BuiltShape> BuildShape(const Collider& collider, ShapeKind kind, Vec3 scale) {
  if (!IsFinite(collider.center)) {
    Refuse(collider, "center " + DescribeVec(collider.center) + " must be finite");
    return nullptr;
  }
  // A plain Collider skips the scale test, so that it gets the message about its missing shape
  // below. Zero on one axis would flatten the shape, and is refused.
  if (kind != ShapeKind::None && !Positive(scale)) {
    Refuse(collider, "its transform scales it to " + DescribeVec(scale) +
                         ", which must be finite and non-zero on every axis");
    return nullptr;
  }
  switch (kind) {
    case ShapeKind::Box:
      return BuildBox(static_cast<const BoxCollider&>(collider), scale);
    case ShapeKind::Sphere:
      return BuildSphere(static_cast<const SphereCollider&>(collider), scale);
    case ShapeKind::Capsule:
      return BuildCapsule(static_cast<const CapsuleCollider&>(collider), scale);
    case ShapeKind::Mesh:
      return BuildMesh(static_cast<const MeshCollider&>(collider), scale);
    case ShapeKind::None:
      break;
  }
  Refuse(collider, "a plain Collider has no shape (use a box, sphere, capsule or mesh collider)");
  return nullptr;
}

}  // namespace ark
