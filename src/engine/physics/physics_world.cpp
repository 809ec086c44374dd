#include "engine/physics/physics_world.h"

#include "engine/physics/physics_convert.h"
#include "platform/log.h"
#include "platform/world.h"

namespace ark {
namespace {

bool ValidLayer(int layer) {
  return layer >= 0 && layer < 32;
}

// Drops the broadphase pairs that the filter no longer lets through.
class DropRefused : public btOverlapCallback {
 public:
  explicit DropRefused(const PairFilter& filter) : filter_(filter) {}
  bool processOverlap(btBroadphasePair& pair) override {
    return !filter_.needBroadphaseCollision(pair.m_pProxy0, pair.m_pProxy1);
  }

 private:
  const PairFilter& filter_;
};

}  // namespace

Physics& Physics::Get(World& world) {
  if (Physics* physics = world.GetSystem<Physics>()) return *physics;
  return static_cast<Physics&>(world.AddSystem(std::make_unique<BulletPhysics>()));
}

BulletPhysics& BulletPhysics::Of(World& world) {
  return static_cast<BulletPhysics&>(Physics::Get(world));
}

BulletPhysics::BulletPhysics() {
  world_.setGravity(btVector3(0, -9.81f, 0));
  // Static objects sleep and are re-bounded only when code moves them.
  world_.setForceUpdateAllAabbs(false);
  // A moving object's box in the broadphase tree reaches ahead of it by half its size, so the
  // tree is refitted every few steps of its travel instead of every step.
  broadphase_.setVelocityPrediction(0.5f);
  broadphase_.getOverlappingPairCache()->setOverlapFilterCallback(&filter_);
  // Nothing in the query world pairs with anything: its broadphase never looks for pairs.
  query_broadphase_.m_deferedcollide = true;
}

BulletPhysics::~BulletPhysics() {
  // The records own the objects; the Bullet world must let go of them first.
  for (const auto& joint : joints_) DetachJoint(*joint);
  for (btCollisionWorld* world : {static_cast<btCollisionWorld*>(&world_), &query_world_}) {
    btCollisionObjectArray& objects = world->getCollisionObjectArray();
    for (int i = objects.size() - 1; i >= 0; --i) world->removeCollisionObject(objects[i]);
  }
}

Vec3 BulletPhysics::gravity() const {
  return ToVec(world_.getGravity());
}

void BulletPhysics::SetGravity(Vec3 gravity) {
  if (!IsFinite(gravity)) {
    Log::Error("Gravity " + DescribeVec(gravity) + " is not finite; gravity stays " +
               DescribeVec(this->gravity()) + ".");
    return;
  }
  world_.setGravity(ToBt(gravity));
}

void BulletPhysics::IgnoreLayerCollision(int layer_a, int layer_b, bool ignore) {
  if (!ValidLayer(layer_a) || !ValidLayer(layer_b)) {
    Log::Error("IgnoreLayerCollision was given layers " + std::to_string(layer_a) + " and " +
               std::to_string(layer_b) + "; layers run from 0 to 31, so nothing changes.");
    return;
  }
  if (layers_.Collide(layer_a, layer_b) != ignore) return;
  layers_.Set(layer_a, layer_b, !ignore);
  Rehome(layer_a);
  Rehome(layer_b);
  if (ignore) {
    DropRefused drop(filter_);
    broadphase_.getOverlappingPairCache()->processAllOverlappingPairs(&drop, &dispatcher_);
  } else {
    ReaddLayers(layer_a, layer_b);
  }
}

bool BulletPhysics::GetIgnoreLayerCollision(int layer_a, int layer_b) const {
  return ValidLayer(layer_a) && ValidLayer(layer_b) && !layers_.Collide(layer_a, layer_b);
}

void BulletPhysics::ReaddLayers(int layer_a, int layer_b) {
  // Pairs already overlapping are only found again when their objects enter the broadphase anew.
  const int groups = LayerGroup(layer_a) | LayerGroup(layer_b);
  std::vector<btCollisionObject*> affected;
  btCollisionObjectArray& objects = world_.getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i)
    if (objects[i]->getBroadphaseHandle()->m_collisionFilterGroup & groups)
      affected.push_back(objects[i]);
  for (btCollisionObject* object : affected) {
    const int group = object->getBroadphaseHandle()->m_collisionFilterGroup;
    world_.removeCollisionObject(object);
    if (btRigidBody* body = btRigidBody::upcast(object))
      world_.addRigidBody(body, group, -1);
    else
      world_.addCollisionObject(object, group, -1);
  }
}

void BulletPhysics::FixedStep(float dt) {
  SyncAll();
  ApplyMoves();
  world_.stepSimulation(dt, 0, dt);
  WriteBack();
  triggers_.Collect(dispatcher_, [this](const btCollisionObject& object, int child) {
    const ColliderRecord* record = RecordAt(object, child);
    return record ? record->collider : nullptr;
  });
  fresh_colliders_.clear();
  fresh_bodies_.clear();
}

void BulletPhysics::AfterFixedStep() {
  triggers_.Dispatch();
}

const ColliderRecord* BulletPhysics::RecordAt(const btCollisionObject& object, int child) const {
  if (object.getUserIndex2() == kColliderObject) return colliders_[object.getUserIndex3()].get();
  if (object.getUserIndex2() != kBodyObject) return nullptr;
  const auto& body = *static_cast<const BodyRecord*>(object.getUserPointer());
  // A body that carries its single part's shape reports no child.
  if (body.single) return body.parts.front();
  return child >= 0 && child < static_cast<int>(body.parts.size()) ? body.parts[child] : nullptr;
}

}  // namespace ark
