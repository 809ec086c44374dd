#pragma once
// The physics of a world on Bullet: the Bullet world, what stands in it for each collider and
// rigid body, the fixed step that keeps transforms and bodies in step, and the queries.
//
// Components announce themselves when they go live (OnEnable) and leave when they stop
// (OnDisable); everything else (moved transforms, reparenting, changed fields and layers) is
// noticed by comparing with what was applied, before each step.

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/physics/physics_filter.h"
#include "engine/physics/physics_records.h"
#include "engine/physics/physics_triggers.h"
#include "platform/physics.h"

namespace ark {

class BulletPhysics final : public Physics {
 public:
  BulletPhysics();
  ~BulletPhysics() override;
  /// The physics of `world`, installed on first use.
  static BulletPhysics& Of(World& world);

  Vec3 gravity() const override;
  void SetGravity(Vec3 gravity) override;
  void IgnoreLayerCollision(int layer_a, int layer_b, bool ignore) override;
  bool GetIgnoreLayerCollision(int layer_a, int layer_b) const override;
  std::vector<Collider*> OverlapSphere(Vec3 center, float radius, LayerMask mask,
                                       bool include_triggers) override;
  bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float max_distance, LayerMask mask,
               bool include_triggers) override;
  bool SpherePenetration(Vec3 center, float radius, const Collider& collider, Vec3& way_out,
                         float& depth) override;

  void FixedStep(float dt) override;
  void AfterFixedStep() override;

  // For the components.
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void AddBody(Rigidbody& rigidbody);
  void RemoveBody(Rigidbody& rigidbody);
  /// Applies the component's values now rather than at the next step.
  void RefreshBody(Rigidbody& rigidbody);
  void MoveBody(Rigidbody& rigidbody, Vec3 position);
  void AddJoint(Joint& joint);
  void RemoveJoint(Joint& joint);
  /// The Bullet body of a live Rigidbody; nullptr when it has none (disabled or refused).
  btRigidBody* BodyOf(const Rigidbody& rigidbody) const;
  /// The Bullet world, for kits that cast their own rays (the vehicle's wheels).
  btDiscreteDynamicsWorld& dynamicsWorld() { return world_; }

 private:
  // Placement (physics_placement.cpp).
  BodyRecord* BodyFor(const Collider& collider) const;
  void Refit(ColliderRecord& record);
  void Unplace(ColliderRecord& record);
  void PlaceOwnObject(ColliderRecord& record);
  /// Whether the collider's own object belongs in the query world: a static trigger on an
  /// isolated layer.
  bool BelongsApart(const ColliderRecord& record) const;
  /// The Bullet world that holds the collider's own object.
  btCollisionWorld& HomeOf(const ColliderRecord& record);
  /// Moves the own objects of static colliders on `layer` to the world they now belong in.
  void Rehome(int layer);
  void PlacePending();
  void MarkDirty(BodyRecord& record);
  void Rebuild(BodyRecord& record);
  void RebuildDirty();
  /// Whether the body can carry its solid part's shape without the compound.
  static bool SinglePart(const BodyRecord& record);
  /// Whether the body has no solid part: nothing can collide with it.
  static bool Shapeless(const BodyRecord& record);
  /// Where the single part's shape lies in its object's frame (see BodyRecord::shape_offset).
  static btTransform PartOffset(const Collider& collider);
  /// A new compound of the body's solid members; its triggers get objects of their own.
  std::unique_ptr<btCompoundShape> GatherParts(BodyRecord& record);
  /// Takes a refused body and its colliders out of the world.
  void HoldOut(BodyRecord& record);
  void ConfigureBody(BodyRecord& record);
  void ReleaseBody(BodyRecord& record);

  // Keeping poses and values in step (physics_sync.cpp).
  void SyncBody(BodyRecord& record);
  void SyncCollider(ColliderRecord& record);
  void SyncAll();
  void SyncFresh();
  void ApplyMoves();
  void WriteBack();
  void Teleport(BodyRecord& record);
  void PoseCollider(ColliderRecord& record);

  // Joints (physics_joints.cpp).
  void SyncJoints();
  void SyncJoint(JointRecord& record);
  /// Why the joint cannot hold, or empty with `a` and `b` set to its two Bullet bodies.
  std::string JointFault(const Joint& joint, const JointParams& params, btRigidBody*& a,
                         btRigidBody*& b) const;
  void BuildJoint(JointRecord& record, btRigidBody& a, btRigidBody& b, const JointParams& params);
  /// Puts the joint into the Bullet world while one of its bodies is dynamic, else takes it out.
  void PlaceJoint(JointRecord& record);
  void DetachJoint(JointRecord& record);
  /// Lets go of every joint that holds `body`, before the body goes.
  void DetachJointsOf(const btRigidBody* body);

  void ReaddLayers(int layer_a, int layer_b);
  /// Whether a query for the `mask` layers must search the query world too.
  bool SearchesApart(LayerMask mask, bool include_triggers) const {
    return include_triggers && (mask & layers_.Isolated()) != 0;
  }
  /// The collider record behind a Bullet object; `child` picks the part of a compound.
  const ColliderRecord* RecordAt(const btCollisionObject& object, int child) const;

  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
  // Static triggers on layers that collide with no layer can never touch anything (a road
  // graph's nodes, there to be found by queries). They stand apart, in a collision world that
  // never steps and that only the queries asking for their layers search, so that neither the
  // step's upkeep nor the rays and spheres after other layers walk past them.
  btDbvtBroadphase query_broadphase_;
  btCollisionWorld query_world_{&dispatcher_, &query_broadphase_, &config_};
  LayerMatrix layers_;
  PairFilter filter_{layers_};
  TriggerContacts triggers_;

  std::vector<std::unique_ptr<ColliderRecord>> colliders_;
  std::unordered_map<const Collider*, ColliderRecord*> collider_index_;
  std::vector<std::unique_ptr<BodyRecord>> bodies_;  // parents before children after a sort
  std::unordered_map<const Rigidbody*, BodyRecord*> body_index_;
  std::vector<BodyRecord*> dirty_;
  std::vector<std::unique_ptr<JointRecord>> joints_;
  // Static colliders enter the Bullet world in batches, before the next step or query: a
  // scene's statics then lie together in memory, which makes walking the broadphase tree in
  // queries markedly cheaper.
  std::vector<const Collider*> pending_statics_;
  bool body_order_stale_ = false;
  int next_tag_ = 1;
  // Added since the last step; queries bring their poses up to date first, so that an object
  // placed by code right after it was switched on is found where it now stands.
  std::vector<const Collider*> fresh_colliders_;
  std::vector<const Rigidbody*> fresh_bodies_;
  // Set while the poses are brought up to date right before a step, which bounds every awake
  // body again: a body placed then need not be bounded twice.
  bool step_follows_ = false;
};

}  // namespace ark
