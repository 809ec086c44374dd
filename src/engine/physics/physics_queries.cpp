// Scene queries: overlap spheres, sphere penetration and ray casts.

#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "engine/physics/physics_convert.h"
#include "engine/physics/physics_ray.h"
#include "engine/physics/physics_world.h"
#include "platform/game_object.h"
#include "platform/log.h"

namespace ark {
namespace {

// Bullet needs an end point; an unlimited ray reaches this far, well past any level.
constexpr float kLongestRay = 100000;

// Layer and trigger flag as placed, like those the broadphase holds.
bool Wanted(const ColliderRecord& record, LayerMask mask, bool include_triggers) {
  return ((mask >> record.layer) & 1u) != 0 && (include_triggers || !record.trigger);
}

enum class Overlap { Outside, Inside, Unsure };

// Where a box of bounds lies against the sphere.
Overlap Classify(const btVector3& low, const btVector3& high, const btVector3& center,
                 btScalar radius) {
  btScalar nearest = 0;
  btScalar farthest = 0;
  for (int axis = 0; axis < 3; ++axis) {
    const btScalar below = low[axis] - center[axis];
    const btScalar above = center[axis] - high[axis];
    const btScalar gap = std::max<btScalar>({below, above, 0});
    const btScalar reach = std::max(std::abs(below), std::abs(above));
    nearest += gap * gap;
    farthest += reach * reach;
  }
  if (nearest > radius * radius) return Overlap::Outside;
  return farthest <= radius * radius ? Overlap::Inside : Overlap::Unsure;
}

// Leaves of the broadphase trees whose bounds meet the sphere. Leaf bounds enclose their shapes,
// so a leaf wholly outside or inside the sphere settles its shapes without a closer look; the
// tree is walked directly so that leaves outside cost no further memory reads.
class SphereLeaves : public btDbvt::ICollide {
 public:
  SphereLeaves(const btVector3& center, btScalar radius) : center_(center), radius_(radius) {
    found.reserve(256);
  }
  void Process(const btDbvtNode* leaf) override {
    const Overlap overlap = Classify(leaf->volume.Mins(), leaf->volume.Maxs(), center_, radius_);
    if (overlap == Overlap::Outside) return;
    const auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
    found.push_back({static_cast<const btCollisionObject*>(proxy->m_clientObject), overlap,
                     proxy->m_collisionFilterGroup});
  }

  struct Candidate {
    const btCollisionObject* object;
    Overlap overlap;
    int group;  // the layer of a collider's own object
  };
  std::vector<Candidate> found;

 private:
  btVector3 center_;
  btScalar radius_;
};

class AnyContact : public btCollisionWorld::ContactResultCallback {
 public:
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    if (point.getDistance() <= 0) touches = true;
    return 0;
  }
  bool touches = false;
};

// The deepest point where the probe (object 0 or 1 of a pair) reaches into the other shape,
// with the way out for the probe.
class DeepestContact : public btCollisionWorld::ContactResultCallback {
 public:
  explicit DeepestContact(const btCollisionObject& probe) : probe_(probe) {}
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* first, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    if (point.getDistance() >= std::min<btScalar>(deepest, 0)) return 0;
    deepest = point.getDistance();
    // The normal stands on the second object and points toward the first.
    const bool probe_first = first->getCollisionObject() == &probe_;
    way_out = probe_first ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
    return 0;
  }
  btScalar deepest = 0;
  btVector3 way_out{0, 0, 0};

 private:
  const btCollisionObject& probe_;
};

// Bullet's exact contact test between the probe and a shape standing at `frame`.
void PairTest(btCollisionWorld& world, btCollisionObject& probe, const btCollisionShape& shape,
              const btTransform& frame, btCollisionWorld::ContactResultCallback& result) {
  btCollisionObject target;
  target.setCollisionShape(const_cast<btCollisionShape*>(&shape));
  target.setWorldTransform(frame);
  world.contactPairTest(&probe, &target, result);
}

// The ray's nearest hit among the colliders the query asks for.
class NearestHit : public btCollisionWorld::RayResultCallback {
 public:
  using Resolve = std::function<const ColliderRecord*(const btCollisionObject&, int)>;
  NearestHit(Resolve resolve, LayerMask mask, bool include_triggers)
      : resolve_(std::move(resolve)), mask_(mask), include_triggers_(include_triggers) {}

  // A collider's own object carries its layer and trigger flag: one the query does not ask for
  // is passed over before Bullet's exact test, and so is a body none of whose parts (all of
  // them solid) lies on the layers asked for. Which of a body's parts was hit is sorted out
  // per hit.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object->getUserIndex2() == kBodyObject)
      return (static_cast<const BodyRecord*>(object->getUserPointer())->part_layers & mask_) != 0;
    if (object->getUserIndex2() != kColliderObject) return true;
    return (static_cast<LayerMask>(proxy->m_collisionFilterGroup) & mask_) != 0 &&
           (include_triggers_ || object->hasContactResponse());
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                           bool normal_in_world) override {
    const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    const ColliderRecord* record = resolve_(*result.m_collisionObject, child);
    if (!record || !Wanted(*record, mask_, include_triggers_)) return m_closestHitFraction;
    m_closestHitFraction = result.m_hitFraction;
    m_collisionObject = result.m_collisionObject;
    collider = record->collider;
    normal = normal_in_world ? result.m_hitNormalLocal
                             : result.m_collisionObject->getWorldTransform().getBasis() *
                                   result.m_hitNormalLocal;
    return result.m_hitFraction;
  }

  Collider* collider = nullptr;
  btVector3 normal{0, 0, 0};

 private:
  Resolve resolve_;
  LayerMask mask_;
  bool include_triggers_;
};

}  // namespace

std::vector<Collider*> BulletPhysics::OverlapSphere(Vec3 center, float radius, LayerMask mask,
                                                    bool include_triggers) {
  if (!IsFinite(center) || !std::isfinite(radius)) {
    Log::Error("OverlapSphere was given centre " + DescribeVec(center) + " and radius " +
               DescribeNumber(radius) + ", which must be finite; it finds nothing.");
    return {};
  }
  if (radius < 0) return {};
  SyncFresh();
  const btVector3 at = ToBt(center);
  const btVector3 extent(radius, radius, radius);
  SphereLeaves leaves(at, radius);
  const btDbvtVolume bounds = btDbvtVolume::FromMM(at - extent, at + extent);
  for (btDbvt& tree : broadphase_.m_sets) tree.collideTV(tree.m_root, bounds, leaves);
  if (SearchesApart(mask, include_triggers))
    for (btDbvt& tree : query_broadphase_.m_sets) tree.collideTV(tree.m_root, bounds, leaves);

  // Only shapes whose bounds cross the sphere's surface need Bullet's exact test.
  btSphereShape sphere(std::max(radius, 1e-4f));
  std::optional<btCollisionObject> probe;
  auto touches = [&](const btCollisionShape& shape, const btTransform& frame) {
    if (!probe) {
      probe.emplace();
      probe->setCollisionShape(&sphere);
      probe->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    }
    AnyContact contact;
    PairTest(world_, *probe, shape, frame, contact);
    return contact.touches;
  };
  std::vector<Collider*> found;
  found.reserve(leaves.found.size());
  for (const auto& [object, overlap, group] : leaves.found) {
    if (object->getUserIndex2() == kColliderObject) {
      // Read from the proxy and the object alone: the query's cost is in reaching memory.
      const bool wanted = (static_cast<LayerMask>(group) & mask) != 0 &&
                          (include_triggers || object->hasContactResponse());
      if (wanted && (overlap == Overlap::Inside ||
                     touches(*object->getCollisionShape(), object->getWorldTransform())))
        found.push_back(static_cast<Collider*>(object->getUserPointer()));
      continue;
    }
    const auto& body = *static_cast<const BodyRecord*>(object->getUserPointer());
    for (std::size_t i = 0; i < body.parts.size(); ++i) {
      const int child = static_cast<int>(i);
      if (Wanted(*body.parts[i], mask, include_triggers) &&
          touches(*body.compound->getChildShape(child), body.PartFrame(child)))
        found.push_back(body.parts[i]->collider);
    }
  }
  return found;
}

bool BulletPhysics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float max_distance,
                            LayerMask mask, bool include_triggers) {
  if (!IsFinite(origin) || !IsFinite(direction) || std::isnan(max_distance)) {
    Log::Error("Raycast was given origin " + DescribeVec(origin) + ", direction " +
               DescribeVec(direction) + " and length " + DescribeNumber(max_distance) +
               ", which must be finite (the length may be infinite); it hits nothing.");
    return false;
  }
  const float length = glm::length(direction);
  if (length == 0 || max_distance < 0) return false;
  SyncFresh();
  const Vec3 unit = direction / length;
  const float reach = std::min(max_distance, kLongestRay);
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + unit * reach);
  NearestHit nearest([this](const btCollisionObject& o, int child) { return RecordAt(o, child); },
                     mask, include_triggers);
  CastRay(world_, from, to, nearest);
  if (SearchesApart(mask, include_triggers)) CastRay(query_world_, from, to, nearest);
  if (!nearest.collider) return false;
  hit.distance = nearest.m_closestHitFraction * reach;
  hit.point = origin + unit * hit.distance;
  hit.normal = ToVec(nearest.normal.normalized());
  hit.collider = nearest.collider;
  return true;
}

bool BulletPhysics::SpherePenetration(Vec3 center, float radius, const Collider& collider,
                                      Vec3& way_out, float& depth) {
  if (!IsFinite(center) || !std::isfinite(radius) || radius <= 0) return false;
  SyncFresh();
  const auto found = collider_index_.find(&collider);
  if (found == collider_index_.end()) return false;
  const ColliderRecord& record = *found->second;
  const btCollisionShape* shape = nullptr;
  btTransform frame;
  if (record.object) {
    shape = record.object->getCollisionShape();
    frame = record.object->getWorldTransform();
  } else if (record.body && record.body->body && record.child_index >= 0) {
    shape = record.body->compound->getChildShape(record.child_index);
    frame = record.body->PartFrame(record.child_index);
  }
  if (!shape) return false;
  btSphereShape sphere(radius);
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  DeepestContact contact(probe);
  PairTest(world_, probe, *shape, frame, contact);
  if (contact.deepest >= 0 || contact.way_out.length2() < 1e-12f) return false;
  way_out = ToVec(contact.way_out.normalized());
  depth = -contact.deepest;
  return true;
}

}  // namespace ark
