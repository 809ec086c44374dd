// Keeping transforms and Bullet objects in step around each physics step.

#include <algorithm>

#include "engine/physics/physics_convert.h"
#include "engine/physics/physics_frames.h"
#include "engine/physics/physics_world.h"
#include "platform/game_object.h"

namespace ark {

void BulletPhysics::SyncAll() {
  step_follows_ = true;
  for (const auto& body : bodies_) SyncBody(*body);
  RebuildDirty();
  // Refit never adds or removes records, so indices stay valid.
  for (std::size_t i = 0; i < colliders_.size(); ++i) SyncCollider(*colliders_[i]);
  RebuildDirty();
  PlacePending();
  SyncJoints();
  step_follows_ = false;
}

void BulletPhysics::SyncFresh() {
  for (const Rigidbody* rigidbody : fresh_bodies_)
    if (const auto found = body_index_.find(rigidbody); found != body_index_.end())
      SyncBody(*found->second);
  RebuildDirty();
  for (const Collider* collider : fresh_colliders_)
    if (const auto found = collider_index_.find(collider); found != collider_index_.end())
      SyncCollider(*found->second);
  RebuildDirty();
  PlacePending();
}

void BulletPhysics::SyncBody(BodyRecord& record) {
  const Rigidbody& rigidbody = *record.rigidbody;
  if (!(BodyParams::Of(rigidbody) == *record.params) ||
      rigidbody.gameObject().layer() != record.layer)
    MarkDirty(record);
  if (!record.chain.Matches(rigidbody.transform(), nullptr)) Teleport(record);
}

void BulletPhysics::Teleport(BodyRecord& record) {
  const Transform& transform = record.rigidbody->transform();
  const std::size_t depth = record.chain.length();
  record.chain.Take(transform, nullptr);
  if (record.chain.length() != depth) body_order_stale_ = true;  // reparented
  if (!record.body) return;
  // Set both poses, so that a kinematic body placed by code carries no velocity from the jump.
  const btTransform frame = record.BodyFrameAt(BodyFrame(transform));
  record.body->setWorldTransform(frame);
  record.body->setInterpolationWorldTransform(frame);
  if (!record.params->kinematic || !Shapeless(record)) record.body->activate(true);
  if (!step_follows_) world_.updateSingleAabb(record.body.get());
}

void BulletPhysics::SyncCollider(ColliderRecord& record) {
  const Collider& collider = *record.collider;
  const Transform& transform = collider.transform();
  const Transform* stop = record.body ? &record.body->rigidbody->transform() : nullptr;
  bool moved = false;
  if (!record.chain.Matches(transform, stop)) {
    if (BodyFor(collider) != record.body) {
      Refit(record);
      return;
    }
    record.chain.Take(transform, stop);
    record.scale = glm::abs(transform.lossyScale());
    moved = true;
  }
  // The scale changes only with the transforms: an unmoved collider's fields are enough.
  if (collider.isTrigger != record.trigger || collider.gameObject().layer() != record.layer ||
      !record.key ||
      !(moved ? record.key->Describes(collider, record.scale)
              : record.key->DescribesFields(collider))) {
    Refit(record);
    return;
  }
  // Triggers of a body follow it every step; everything else only when it moved.
  if (moved || (record.object && record.body)) PoseCollider(record);
}

void BulletPhysics::PoseCollider(ColliderRecord& record) {
  const Collider& collider = *record.collider;
  const btTransform frame = ShapeFrame(collider.transform(), collider.center);
  if (record.object) {
    record.object->setWorldTransform(frame);
    if (!record.body) HomeOf(record).updateSingleAabb(record.object.get());
    return;
  }
  BodyRecord* body = record.body;
  if (!body || record.child_index < 0 || !body->body) return;
  const btTransform to_body = BodyFrame(body->rigidbody->transform()).inverse();
  body->compound->updateChildTransform(record.child_index, to_body * frame, true);
  body->body->activate();
  if (!step_follows_) world_.updateSingleAabb(body->body.get());
}

void BulletPhysics::ApplyMoves() {
  for (const auto& record : bodies_) {
    if (!record->move_target || !record->body) continue;
    btRigidBody& body = *record->body;
    btTransform object_frame = record->ObjectFrameOf(body.getWorldTransform());
    object_frame.setOrigin(ToBt(*record->move_target));
    const btTransform frame = record->BodyFrameAt(object_frame);
    // A kinematic body gets there during the step, with the velocity that takes; others jump.
    body.setWorldTransform(frame);
    if (!record->params->kinematic) {
      body.setInterpolationWorldTransform(frame);
      body.activate(true);
    }
  }
}

void BulletPhysics::WriteBack() {
  if (body_order_stale_) {
    // Parents write before their children, so that a child's local pose is taken against
    // its parent's new pose.
    std::stable_sort(bodies_.begin(), bodies_.end(), [](const auto& a, const auto& b) {
      return a->chain.length() < b->chain.length();
    });
    for (std::size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->index = i;
    body_order_stale_ = false;
  }
  for (const auto& record : bodies_) {
    const btRigidBody* body = record->body.get();
    const bool moved =
        body && (record->move_target || (!record->params->kinematic && body->isActive()));
    record->move_target.reset();
    if (!moved) continue;
    const btTransform frame = record->ObjectFrameOf(body->getWorldTransform());
    record->rigidbody->transform().SetPositionAndRotation(ToVec(frame.getOrigin()),
                                                          ToQuat(frame.getRotation()));
  }
  // These writes are the physics' own, not moves by code; nothing reparents during a step.
  for (const auto& record : bodies_) record->chain.Refresh();
}

}  // namespace ark
