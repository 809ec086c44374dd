#pragma once
// Physics as game code sees it: colliders, rigid bodies, joints, trigger contacts and scene
// queries.
//
// A collider with no Rigidbody on its object or an ancestor is static: it follows its transform
// when code moves it but nothing ever pushes it. A Rigidbody gathers the colliders of its object
// and its descendants (down to the next Rigidbody) into one body. Physics steps only in the
// world's fixed steps; before each step bodies take the poses code gave their transforms, after
// it moving bodies write their poses back, so children of a body move with it.
//
// Trigger contacts: when a trigger collider begins to overlap another collider (at least one of
// the two belonging to a Rigidbody), OnTriggerEnter(other) runs once on every live component of
// both objects, and of the Rigidbody's object when the collider sits on a child of it.

#include <limits>
#include <vector>

#include "platform/component.h"
#include "platform/layers.h"
#include "platform/math.h"
#include "platform/world_system.h"

namespace ark {

class Rigidbody;
class World;

/// Base of the collider shapes. A plain Collider has no shape and takes no part in physics.
class Collider : public Component {
 public:
  bool isTrigger = false;  // overlaps are reported, nothing is pushed
  Vec3 center{0, 0, 0};    // offset of the shape in the object's local space

  /// The enabled Rigidbody on this object or its nearest ancestor; nullptr for a static collider.
  Rigidbody* attachedRigidbody() const;

  void OnEnable() override;
  void OnDisable() override;
};

class BoxCollider : public Collider {
 public:
  Vec3 size{1, 1, 1};  // [Units: m] [Limit: > 0 on every axis]
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;  // [Units: m] [Limit: > 0]
};

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;  // [Units: m] [Limit: > 0]
  float height = 2;     // end to end, caps included [Units: m] [Limit: > 0]
  int direction = 1;    // axis of the capsule: 0 x, 1 y, 2 z
};

/// A static triangle mesh (ground, roads, buildings). It cannot move with a Rigidbody.
class MeshCollider : public Collider {
 public:
  std::vector<Vec3> vertices;  // local space
  std::vector<int> indices;    // three per triangle, into `vertices`

  /// Replaces the mesh; the collider takes the new shape at the next physics step.
  void SetMesh(std::vector<Vec3> new_vertices, std::vector<int> new_indices);
  /// Call after changing `vertices` or `indices` in place.
  void MarkMeshChanged() { ++revision_; }
  unsigned revision() const { return revision_; }

 private:
  unsigned revision_ = 0;
};

enum class ForceMode {
  Force,           // newtons, spread over the next step
  Acceleration,    // metres per second squared over the next step, whatever the mass
  Impulse,         // newton seconds, at once
  VelocityChange,  // metres per second, at once, whatever the mass
};

class Rigidbody : public Component {
 public:
  float mass = 1;            // [Units: kg] [Limit: > 0]
  bool isKinematic = false;  // moved only by code, pushes others
  bool useGravity = true;
  bool freezeRotation = false;
  float drag = 0;             // linear damping [Units: 1/s] [Limit: >= 0]
  float angularDrag = 0.05f;  // [Units: 1/s] [Limit: >= 0]

  Vec3 velocity() const;  // [Units: m/s]
  void SetVelocity(Vec3 velocity);
  Vec3 angularVelocity() const;  // [Units: rad/s]
  void SetAngularVelocity(Vec3 velocity);
  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  /// A force in newtons over the next step, applied at a world point: it pushes the body and
  /// turns it about its centre of mass.
  void AddForceAtPosition(Vec3 force, Vec3 position);
  /// A torque in newton metres over the next step, about world axes.
  void AddTorque(Vec3 torque);

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;
  /// Sets `isKinematic` and applies it at once.
  void SetKinematic(bool kinematic);
  /// Kinematic: moves there during the next step, pushing what is in the way. Otherwise the
  /// body is placed there before the next step.
  void MovePosition(Vec3 position);

  void OnEnable() override;
  void OnDisable() override;
};

/// Joins the Rigidbody on this object to `connectedBody`: the two bodies keep meeting at
/// `anchor` and turn about it only within the joint's limits; they do not collide with each
/// other. The limits count from how the bodies stand when the joint takes hold (when both are
/// live, before the next step); a joint between two kinematic bodies holds nothing until one of
/// them is made dynamic. Without a Rigidbody here or a live connected one, it does nothing. A
/// plain Joint holds the two bodies fixed to each other.
class Joint : public Component {
 public:
  Handle<Rigidbody> connectedBody;
  Vec3 anchor{0, 0, 0};  // where the bodies meet, in this object's local space
  Vec3 axis{1, 0, 0};    // hinge axis or twist axis, in this object's local space

  /// How far the joint lets its body turn: a hinge's lower and upper limit, or a cone's swing
  /// and twist; a plain joint holds the bodies fixed. [Units: degrees]
  struct Limits {
    bool cone = false;
    float first = 0;
    float second = 0;
  };
  virtual Limits limits() const { return {}; }

  void OnEnable() override;
  void OnDisable() override;
};

/// Turns about `axis` alone, between `lowerLimit` and `upperLimit` (a knee, an elbow): the angle
/// by which this body has turned about `axis`, right-handed, against the connected body since
/// the joint took hold.
class HingeJoint : public Joint {
 public:
  float lowerLimit = -45;  // [Units: degrees] [Limit: -180 to upperLimit]
  float upperLimit = 45;   // [Units: degrees] [Limit: lowerLimit to 180]

  Limits limits() const override { return {false, lowerLimit, upperLimit}; }
};

/// Swings `axis` within a cone and twists about it (a shoulder, a hip, a neck).
class ConeJoint : public Joint {
 public:
  float swingLimit = 30;  // half the cone's opening [Units: degrees] [Limit: 0 to 180]
  float twistLimit = 20;  // either way about `axis` [Units: degrees] [Limit: 0 to 180]

  Limits limits() const override { return {true, swingLimit, twistLimit}; }
};

struct RaycastHit {
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 0, 0};
  float distance = 0;  // from the ray's origin [Units: m]
  Collider* collider = nullptr;
};

/// The physics of one world. Reach it with Physics::Get, which installs it on first use.
class Physics : public WorldSystem {
 public:
  static Physics& Get(World& world);

  virtual Vec3 gravity() const = 0;
  /// Non-finite values are refused with an error line.
  virtual void SetGravity(Vec3 gravity) = 0;

  /// Every layer collides with every layer until told otherwise; queries ignore this table.
  virtual void IgnoreLayerCollision(int layer_a, int layer_b, bool ignore = true) = 0;
  virtual bool GetIgnoreLayerCollision(int layer_a, int layer_b) const = 0;

  // Queries see colliders where the last physics step left them, and those switched on since
  // where they now stand; layers and trigger flags changed by code count from the next step.

  /// Colliders whose shapes touch or lie inside the sphere, on objects of the `mask` layers.
  virtual std::vector<Collider*> OverlapSphere(Vec3 center, float radius,
                                               LayerMask mask = kAllLayers,
                                               bool include_triggers = true) = 0;
  /// How the sphere overlaps `collider` where it stands: the way out (a unit vector that moves
  /// the sphere clear soonest) and how far along it; false when they do not overlap or the
  /// collider is not in the physics.
  virtual bool SpherePenetration(Vec3 center, float radius, const Collider& collider, Vec3& way_out,
                                 float& depth) = 0;
  /// The nearest collider along the ray within `max_distance`; false when there is none.
  /// A ray that starts inside a shape does not hit that shape.
  virtual bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit,
                       float max_distance = std::numeric_limits<float>::infinity(),
                       LayerMask mask = kAllLayers, bool include_triggers = true) = 0;
};

}  // namespace ark
