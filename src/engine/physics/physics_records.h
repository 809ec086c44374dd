#pragma once
// What the physics keeps for each collider and each rigid body it has put in the Bullet world.

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/physics/physics_chain.h"
#include "engine/physics/physics_shapes.h"
#include "platform/physics.h"

namespace ark {

struct BodyRecord;

/// A collider as it stands in the Bullet world.
struct ColliderRecord {
  Collider* collider = nullptr;
  ShapeKind kind = ShapeKind::None;
  std::optional<ShapeKey> key;        // what `shape` was built from; empty before the first build
  std::unique_ptr<BuiltShape> shape;  // null: refused or an empty mesh
  BodyRecord* body = nullptr;         // the rigid body it moves with; null: static
  std::unique_ptr<btCollisionObject> object;  // own Bullet object: a static solid or any trigger
  int child_index = -1;                       // in the body's compound while a solid part of it
  bool trigger = false;                       // as placed
  bool pending = false;   // static, waiting to enter the world with the next batch
  bool apart = false;     // its own object stands in the query world (see BulletPhysics)
  int layer = 0;          // as placed
  TransformChain chain;   // from the collider's transform up to the body or the root
  Vec3 scale{1, 1, 1};    // absolute lossy scale when the chain was taken
  std::size_t index = 0;  // position in the physics' list of colliders
};

/// The values of a Rigidbody component that shape its Bullet body.
struct BodyParams {
  float mass = 0;
  float drag = 0;
  float angular_drag = 0;
  bool kinematic = false;
  bool gravity = false;
  bool freeze_rotation = false;

  static BodyParams Of(const Rigidbody& rigidbody);
  /// What is wrong with the values, or empty when a body can be made of them.
  std::string Fault() const;
  /// Floats compare bit by bit, so that an unchanged NaN is not taken for a change.
  bool operator==(const BodyParams& other) const;
};

/// A Rigidbody as it stands in the Bullet world: one body whose compound holds the solid
/// colliders attached to it; its trigger colliders are objects of their own that follow it.
struct BodyRecord {
  Rigidbody* rigidbody = nullptr;
  int tag = 0;  // carried by the body and its triggers so that they never pair with each other
  std::unique_ptr<btCompoundShape> compound;
  // The body carries its one solid part's shape itself, without the compound: a collider on
  // the body's own object, with no offset or on a body that never turns under physics
  // (kinematic, or its rotation frozen), where where its centre of mass lies changes nothing.
  // The compound still lists the part, for queries.
  bool single = false;
  // Where the Bullet body's frame (its centre of mass) lies in its object's frame: the single
  // part's offset, else none. The object's origin is the centre of mass of any other body.
  btTransform shape_offset = btTransform::getIdentity();
  std::unique_ptr<btRigidBody> body;     // null while the component's values are refused
  std::vector<ColliderRecord*> members;  // every collider attached to it
  std::vector<ColliderRecord*> parts;    // the members in the compound, by child index
  LayerMask part_layers = 0;             // the layers of the parts, as placed
  std::optional<BodyParams> params;      // as applied
  int layer = 0;                         // as applied
  TransformChain chain;                  // from the body's transform up to the root
  std::optional<Vec3> move_target;       // from MovePosition, for the next step
  bool dirty = false;                    // members or values changed: rebuild before use
  std::size_t index = 0;                 // position in the physics' list of bodies

  /// The Bullet body's frame for its object's frame, and back.
  btTransform BodyFrameAt(const btTransform& object_frame) const {
    return object_frame * shape_offset;
  }
  btTransform ObjectFrameOf(const btTransform& body_frame) const {
    return body_frame * shape_offset.inverse();
  }
  /// Where the compound's `child` stands in the world.
  btTransform PartFrame(int child) const {
    return ObjectFrameOf(body->getWorldTransform()) * compound->getChildTransform(child);
  }
};

/// The values of a Joint component that shape its Bullet constraint.
struct JointParams {
  enum class Kind { Hinge, Cone } kind = Kind::Hinge;
  const Rigidbody* connected = nullptr;
  Vec3 anchor{0, 0, 0};
  Vec3 axis{1, 0, 0};
  float limit_a = 0;  // hinge: lower limit; cone: swing [degrees]
  float limit_b = 0;  // hinge: upper limit; cone: twist [degrees]

  static JointParams Of(const Joint& joint);
  /// What is wrong with the values, or empty when a constraint can be made of them.
  std::string Fault() const;
  bool operator==(const JointParams& other) const = default;
};

/// A Joint as it stands in the Bullet world: a constraint between the Bullet bodies it was made
/// for, in the world only while one of them is dynamic.
struct JointRecord {
  Joint* joint = nullptr;
  std::unique_ptr<btTypedConstraint> constraint;
  const btRigidBody* a = nullptr;  // the joint's own body
  const btRigidBody* b = nullptr;  // the connected body
  JointParams params;              // as built
  bool in_world = false;
  bool reported = false;  // the reason it holds nothing was logged
};

/// Tags in a Bullet object's second user index. A collider's own object points to the Collider
/// and keeps its record's index in the third user index; a body's object points to its record.
enum ObjectRole { kColliderObject = 1, kBodyObject = 2 };

}  // namespace ark
