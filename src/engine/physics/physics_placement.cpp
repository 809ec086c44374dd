// Putting colliders and bodies into the Bullet world and taking them out again.

#include <cmath>

#include "engine/physics/physics_convert.h"
#include "engine/physics/physics_frames.h"
#include "engine/physics/physics_world.h"
#include "platform/game_object.h"
#include "platform/log.h"

namespace ark {
namespace {

// A body with no solid parts, or a flat one, still needs a finite, positive inertia.
btVector3 InertiaOf(btCompoundShape& compound, float mass) {
  btVector3 inertia(0, 0, 0);
  if (compound.getNumChildShapes() > 0) compound.calculateLocalInertia(mass, inertia);
  // One bad axis replaces the whole vector, not just that axis: a mass of 5 then gives 0.5 on all
  // three. A zero left in place would be read by Bullet as an axis that cannot be turned at all.
  for (int axis = 0; axis < 3; ++axis)
    if (!std::isfinite(inertia[axis]) || inertia[axis] <= 0)
      return btVector3(1, 1, 1) * (0.1f * mass);
  return inertia;
}

}  // namespace

// Each record is owned through a pointer, so its address holds while colliders_ grows and
// collider_index_, members and parts can keep raw pointers to it. Adding a known collider again
// does nothing.
void BulletPhysics::AddCollider(Collider& collider) {
  if (collider_index_.contains(&collider)) return;
  auto owned = std::make_unique<ColliderRecord>();
  ColliderRecord& record = *owned;
  record.collider = &collider;
  record.kind = ShapeKindOf(collider);
  record.index = colliders_.size();
  colliders_.push_back(std::move(owned));
  collider_index_[&collider] = &record;
  Refit(record);
  // Refit only marks a body dirty when the collider belongs to one; the part enters the body's
  // compound here. A collider without a body waits in pending_statics_ for PlacePending instead.
  RebuildDirty();
  fresh_colliders_.push_back(&collider);
}

void BulletPhysics::RemoveCollider(Collider& collider) {
  const auto found = collider_index_.find(&collider);
  if (found == collider_index_.end()) return;
  ColliderRecord& record = *found->second;
  Unplace(record);
  // This must come before the record is destroyed: the body's parts list still points to it until
  // GatherParts clears that list.
  RebuildDirty();
  triggers_.Forget(collider);
  std::erase(fresh_colliders_, &collider);
  collider_index_.erase(found);
  const std::size_t index = record.index;
  // The last record fills the gap, so removal costs the same at any position: taking out index 1
  // of four moves the record at 3 to 1. The moved record and its Bullet object must both learn the
  // new index.
  std::swap(colliders_[index], colliders_.back());
  colliders_.pop_back();
  if (index < colliders_.size()) {
    ColliderRecord& moved = *colliders_[index];
    moved.index = index;
    if (moved.object) moved.object->setUserIndex3(static_cast<int>(index));
  }
}

void BulletPhysics::AddBody(Rigidbody& rigidbody) {
  if (body_index_.contains(&rigidbody)) return;
  auto owned = std::make_unique<BodyRecord>();
  BodyRecord& record = *owned;
  record.rigidbody = &rigidbody;
  record.tag = next_tag_++;
  record.index = bodies_.size();
  record.chain.Take(rigidbody.transform(), nullptr);
  bodies_.push_back(std::move(owned));
  // The body must be in the index before the loop below, since BodyFor finds it there.
  body_index_[&rigidbody] = &record;
  body_order_stale_ = true;
  // Marked even without colliders, so that a body with no parts still gets its Bullet object.
  MarkDirty(record);
  // Colliders already in the world below this body now move with it.
  for (Collider* collider : rigidbody.gameObject().GetComponentsInChildren<Collider>()) {
    // Only colliders whose body has changed are refitted. One that answers to another Rigidbody
    // deeper in the hierarchy keeps its place.
    const auto found = collider_index_.find(collider);
    if (found != collider_index_.end() && BodyFor(*collider) != found->second->body)
      Refit(*found->second);
  }
  RebuildDirty();
  fresh_bodies_.push_back(&rigidbody);
}

void BulletPhysics::RemoveBody(Rigidbody& rigidbody) {
  const auto found = body_index_.find(&rigidbody);
  if (found == body_index_.end()) return;
  BodyRecord& record = *found->second;
  // Copied because ReleaseBody empties the record's own list, and the members are needed again at
  // the end.
  const std::vector<ColliderRecord*> members = record.members;
  ReleaseBody(record);
  // The record is about to be freed, so no pointer to it may stay queued for RebuildDirty.
  std::erase(dirty_, &record);
  std::erase(fresh_bodies_, &rigidbody);
  // The entry goes before the members are refitted, so that BodyFor can no longer hand them this
  // body.
  body_index_.erase(found);
  const std::size_t index = record.index;
  std::swap(bodies_[index], bodies_.back());
  bodies_.pop_back();
  if (index < bodies_.size()) bodies_[index]->index = index;
  body_order_stale_ = true;
  // Its colliders join a body further up, or become static.
  for (ColliderRecord* member : members) Refit(*member);
  RebuildDirty();
}

void BulletPhysics::RefreshBody(Rigidbody& rigidbody) {
  const auto found = body_index_.find(&rigidbody);
  if (found == body_index_.end()) return;
  MarkDirty(*found->second);
  RebuildDirty();
}

// A body known here only notes the target, and a second call replaces the first. Without a record
// the transform moves at once.
void BulletPhysics::MoveBody(Rigidbody& rigidbody, Vec3 position) {
  const auto found = body_index_.find(&rigidbody);
  if (found == body_index_.end()) {
    rigidbody.transform().SetPosition(position);
    return;
  }
  found->second->move_target = position;
}

// Null for an unknown rigidbody, and also for a known one that HoldOut has left without a Bullet
// body.
btRigidBody* BulletPhysics::BodyOf(const Rigidbody& rigidbody) const {
  const auto found = body_index_.find(&rigidbody);
  return found == body_index_.end() ? nullptr : found->second->body.get();
}

// A collider whose rigidbody has no record gets null and is therefore treated as static.
BodyRecord* BulletPhysics::BodyFor(const Collider& collider) const {
  const Rigidbody* rigidbody = collider.attachedRigidbody();
  if (!rigidbody) return nullptr;
  const auto found = body_index_.find(rigidbody);
  return found == body_index_.end() ? nullptr : found->second;
}

// Takes the collider out entirely, reads its state afresh and puts it back, so it serves for first
// placement as well as for changes. Callers run RebuildDirty afterwards, since the old body and
// the new one are only marked here. An inactive collider keeps its record but stands in no world.
void BulletPhysics::Refit(ColliderRecord& record) {
  Unplace(record);
  const Collider& collider = *record.collider;
  if (!collider.gameObject().activeInHierarchy()) return;  // on its way out
  const Transform& transform = collider.transform();
  record.body = BodyFor(collider);
  record.chain.Take(transform, record.body ? &record.body->rigidbody->transform() : nullptr);
  // Mirroring does not affect size: a scale of -2 is taken as 2.
  record.scale = glm::abs(transform.lossyScale());
  record.trigger = collider.isTrigger;
  record.layer = collider.gameObject().layer();
  const ShapeKey key = KeyOf(collider, record.kind, record.scale);
  // The shape is built again only if its key differs, so a mere change of layer, trigger flag or
  // body reuses it.
  if (!record.key || !(*record.key == key)) {
    record.key = key;
    record.shape = BuildShape(collider, record.kind, record.scale);
  }
  if (!record.body) {
    if (record.shape) {
      // Two refits before PlacePending queue the collider twice; the flag is cleared at the first
      // entry, so the second places nothing.
      record.pending = true;
      pending_statics_.push_back(&collider);
    }
    return;
  }
  record.body->members.push_back(&record);
  MarkDirty(*record.body);
  if (record.shape && record.kind == ShapeKind::Mesh)
    collider.LogError("is a static triangle mesh but sits under the Rigidbody of '" +
                      record.body->rigidbody->gameObject().name() +
                      "'; it is left out of physics while that body holds it.");
}

void BulletPhysics::Unplace(ColliderRecord& record) {
  if (record.object) {
    // HomeOf reads the apart flag, so the object has to leave its world before that flag is
    // cleared below.
    HomeOf(record).removeCollisionObject(record.object.get());
    record.object.reset();
  }
  record.apart = false;
  if (BodyRecord* body = record.body) {
    // The compound lets go of the shape at once; the body is rebuilt without it before use.
    if (record.child_index >= 0 && body->compound) {
      // Bullet moves the last child into the freed slot, so the siblings' child_index values fit
      // again only after the rebuild.
      body->compound->removeChildShape(record.shape->shape.get());
      // A single-part body uses the member's shape directly. It is switched to the compound,
      // because Refit may replace that shape next.
      if (body->single && body->body) body->body->setCollisionShape(body->compound.get());
      body->single = false;
    }
    std::erase(body->members, &record);
    MarkDirty(*body);
  }
  record.body = nullptr;
  record.child_index = -1;
  record.pending = false;
}

// The queue holds colliders, not records, so one removed in the meantime is simply not found and
// is skipped without being touched.
void BulletPhysics::PlacePending() {
  for (const Collider* collider : pending_statics_) {
    const auto found = collider_index_.find(collider);
    if (found == collider_index_.end() || !found->second->pending) continue;
    found->second->pending = false;
    PlaceOwnObject(*found->second);
  }
  pending_statics_.clear();
}

// Gives a collider a collision object of its own: a static one when it has no body, or a kinematic
// one when it is a body's trigger. The record must already have its shape, body, layer and trigger
// flag from Refit.
void BulletPhysics::PlaceOwnObject(ColliderRecord& record) {
  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(record.shape->shape.get());
  object->setWorldTransform(ShapeFrame(record.collider->transform(), record.collider->center));
  object->setUserPointer(record.collider);
  object->setUserIndex2(kColliderObject);
  object->setUserIndex3(static_cast<int>(record.index));
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  int activation = ISLAND_SLEEPING;
  if (record.body) {
    // A trigger of a body follows it, placed from its transform before every step.
    flags = btCollisionObject::CF_KINEMATIC_OBJECT;
    activation = DISABLE_DEACTIVATION;
    object->setUserIndex(record.body->tag);
  }
  if (record.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  object->setCollisionFlags(flags);
  object->forceActivationState(activation);
  // Decided before HomeOf is asked, and stored, so that removal later looks in the same world even
  // if the layer rules have changed.
  record.apart = BelongsApart(record);
  HomeOf(record).addCollisionObject(object.get(), LayerGroup(record.layer), -1);
  record.object = std::move(object);
}

// Only a trigger without a body can stand in query_world_. Body members are thus in world_
// whenever they have an object, which HoldOut and ReleaseBody rely on.
bool BulletPhysics::BelongsApart(const ColliderRecord& record) const {
  return !record.body && record.trigger && layers_.IsIsolated(record.layer);
}

btCollisionWorld& BulletPhysics::HomeOf(const ColliderRecord& record) {
  return record.apart ? query_world_ : static_cast<btCollisionWorld&>(world_);
}

// Moves the placed objects of one layer whose stored world no longer matches BelongsApart. The
// flag flips between removal and insertion because HomeOf answers from it.
void BulletPhysics::Rehome(int layer) {
  for (const auto& record : colliders_) {
    if (!record->object || record->layer != layer || BelongsApart(*record) == record->apart)
      continue;
    btCollisionObject* object = record->object.get();
    HomeOf(*record).removeCollisionObject(object);
    record->apart = !record->apart;
    HomeOf(*record).addCollisionObject(object, LayerGroup(layer), -1);
  }
}

// The flag keeps a body in dirty_ at most once, however many of its colliders change before the
// next rebuild.
void BulletPhysics::MarkDirty(BodyRecord& body) {
  if (body.dirty) return;
  body.dirty = true;
  dirty_.push_back(&body);
}

void BulletPhysics::RebuildDirty() {
  while (!dirty_.empty()) {
    BodyRecord& body = *dirty_.back();
    dirty_.pop_back();
    // Cleared before the rebuild, so that a mark set during it would queue the body again.
    body.dirty = false;
    Rebuild(body);
  }
}

void BulletPhysics::Rebuild(BodyRecord& record) {
  const Rigidbody& rigidbody = *record.rigidbody;
  // The body leaves the world while its shape, mass and layer change, and is added again at the
  // end under its new layer group.
  if (record.body) world_.removeRigidBody(record.body.get());
  const BodyParams params = BodyParams::Of(rigidbody);
  // A faulty body is reported when its values change, not again at each rebuild with the same
  // ones.
  const bool values_changed = !record.params || !(*record.params == params);
  record.params = params;
  record.layer = rigidbody.gameObject().layer();
  if (const std::string fault = params.Fault(); !fault.empty()) {
    if (values_changed)
      rigidbody.LogError(fault +
                         "; the body and its colliders are left out of physics until it is fixed.");
    HoldOut(record);
    return;
  }
  std::unique_ptr<btCompoundShape> compound = GatherParts(record);
  record.single = SinglePart(record);
  btCollisionShape* shape =
      record.single ? record.parts.front()->shape->shape.get() : compound.get();
  const btTransform old_offset = record.shape_offset;
  record.shape_offset =
      record.single ? PartOffset(*record.parts.front()->collider) : btTransform::getIdentity();
  if (!record.body) {
    // The mass of 1 is a placeholder; ConfigureBody sets the real mass and inertia before the body
    // enters the world.
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shape);
    info.m_startWorldTransform = record.BodyFrameAt(BodyFrame(rigidbody.transform()));
    record.body = std::make_unique<btRigidBody>(info);
    record.body->setUserPointer(&record);
    record.body->setUserIndex(record.tag);
    record.body->setUserIndex2(kBodyObject);
  } else {
    record.body->setCollisionShape(shape);
    // The old offset is undone first: an unturned body at height 5 with an old offset of 1 up puts
    // the object at 4, and the new frame is worked out from there.
    if (!(old_offset == record.shape_offset)) {
      // The object stays where it is; its body's frame moves to the new centre of mass.
      const btTransform object_frame = record.body->getWorldTransform() * old_offset.inverse();
      record.body->setWorldTransform(record.BodyFrameAt(object_frame));
      record.body->setInterpolationWorldTransform(record.body->getWorldTransform());
    }
  }
  // The old compound is freed only now, when the body already points to its new shape.
  record.compound = std::move(compound);
  ConfigureBody(record);
  world_.addRigidBody(record.body.get(), LayerGroup(record.layer), -1);
}

// Sorts the members: solid ones become children of a new compound, triggers get their own object,
// and meshes or members without a shape are passed over. A member's child_index is both its place
// in parts and its child number in the compound; queries use one number for both.
std::unique_ptr<btCompoundShape> BulletPhysics::GatherParts(BodyRecord& record) {
  auto compound = std::make_unique<btCompoundShape>();
  const btTransform to_body = BodyFrame(record.rigidbody->transform()).inverse();
  record.parts.clear();
  record.part_layers = 0;
  for (ColliderRecord* member : record.members) {
    if (!member->shape || member->kind == ShapeKind::Mesh) continue;
    if (member->trigger) {
      // A trigger that already has its object keeps it across rebuilds.
      if (!member->object) PlaceOwnObject(*member);
      continue;
    }
    member->child_index = static_cast<int>(record.parts.size());
    const Collider& collider = *member->collider;
    compound->addChildShape(to_body * ShapeFrame(collider.transform(), collider.center),
                            member->shape->shape.get());
    record.parts.push_back(member);
    // One bit per layer, so a part on layer 3 adds 8. Ray casts test this mask to skip the whole
    // body.
    record.part_layers |= 1u << member->layer;
  }
  return compound;
}

bool BulletPhysics::Shapeless(const BodyRecord& record) {
  return record.parts.empty();
}

// Tells whether the body can use its only part's shape directly. The part must sit on the
// rigidbody's own object, so no turn lies between them. An off-centre shape would shift the centre
// of mass, which is accepted only where the body is kinematic or cannot rotate. Needs parts and
// params to be up to date.
bool BulletPhysics::SinglePart(const BodyRecord& record) {
  if (record.parts.size() != 1) return false;
  const Collider& collider = *record.parts.front()->collider;
  if (&collider.gameObject() != &record.rigidbody->gameObject()) return false;
  return collider.center == Vec3(0) || record.params->kinematic || record.params->freeze_rotation;
}

btTransform BulletPhysics::PartOffset(const Collider& collider) {
  if (collider.center == Vec3(0)) return btTransform::getIdentity();
  // The shape's place in the object's frame, scaled as the object is, unturned.
  const Transform& transform = collider.transform();
  // Only the rotation is taken back out, so the scale stays: a centre of (0, 1, 0) on an object
  // scaled by 2 gives (0, 2, 0), whichever way it faces.
  const Vec3 offset = transform.InverseTransformDirection(
      transform.TransformPoint(collider.center) - transform.position());
  return btTransform(btMatrix3x3::getIdentity(), ToBt(offset));
}

// Drops everything Bullet holds for the body but keeps members and their link to it, so a later
// Rebuild with valid values restores them all. Rebuild has already taken the body out of the
// world.
void BulletPhysics::HoldOut(BodyRecord& record) {
  DetachJointsOf(record.body.get());
  for (ColliderRecord* member : record.members) {
    if (member->object) world_.removeCollisionObject(member->object.get());
    member->object.reset();
    member->child_index = -1;
  }
  record.parts.clear();
  record.part_layers = 0;
  record.body.reset();
  record.compound.reset();
  record.single = false;
  record.shape_offset.setIdentity();
}

// Runs on new and reused bodies alike, so each setting is written in both directions and nothing
// lingers from earlier parameters.
void BulletPhysics::ConfigureBody(BodyRecord& record) {
  btRigidBody& body = *record.body;
  const BodyParams& params = *record.params;
  const btVector3 zero(0, 0, 0);
  const int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  if (params.kinematic) {
    body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setMassProps(0, zero);
    body.setLinearVelocity(zero);
    body.setAngularVelocity(zero);
    // Without a solid part nothing can touch it (a ragdoll's limb while its collider is off):
    // it sleeps, so that Bullet does not bound it again every step.
    body.forceActivationState(Shapeless(record) ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
  } else {
    body.setCollisionFlags(flags);
    body.setMassProps(params.mass, InertiaOf(*record.compound, params.mass));
    // Forced, because the plain setter does not leave DISABLE_DEACTIVATION, the state a body keeps
    // from being kinematic.
    body.forceActivationState(ACTIVE_TAG);
    body.setDeactivationTime(0);
  }
  // The component's drag is a rate per second; Bullet keeps (1 - damping) of the velocity per
  // second.
  body.setDamping(1 - std::exp(-params.drag), 1 - std::exp(-params.angular_drag));
  body.setAngularFactor(params.freeze_rotation ? 0 : 1);
  // A zero angular factor stops new spin, but not the spin the body already has.
  if (params.freeze_rotation) body.setAngularVelocity(zero);
  if (params.gravity) {
    body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(world_.getGravity());
  } else {
    // Without this flag addRigidBody would give the body the world's gravity again.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(zero);
  }
  body.setSleepingThresholds(0.1f, 0.1f);
  body.updateInertiaTensor();
}

// Unlike HoldOut, this also cuts the members loose, so their next Refit does not reach back into a
// record that is gone.
void BulletPhysics::ReleaseBody(BodyRecord& record) {
  DetachJointsOf(record.body.get());
  for (ColliderRecord* member : record.members) {
    if (member->object) world_.removeCollisionObject(member->object.get());
    member->object.reset();
    member->body = nullptr;
    member->child_index = -1;
  }
  record.members.clear();
  if (record.body) world_.removeRigidBody(record.body.get());
}

}  // namespace ark
