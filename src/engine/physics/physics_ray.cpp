/*
 * Casts a ray through a Bullet world's broadphase and reports what it meets to the caller's result
 * callback. The broadphase hands process each object whose bounds the ray crosses; boxes get a
 * short test of their own and other shapes go through Bullet's exact one. The callback's closest
 * fraction, 0 at the start and 1 at the end, is the shared state. It shrinks with accepted hits
 * and carries over when one callback is used for several worlds.
 */
#include "engine/physics/physics_ray.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <LinearMath/btAabbUtil2.h>

namespace ark {
namespace {

class RayWalk final : public btBroadphaseRayCallback {
 public:
  RayWalk(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result)
      : from_(from), to_(to), result_(result) {
    // As Bullet's own ray test sets up its walk of the broadphase tree.
    btVector3 direction = to - from;
    direction.normalize();
    for (int axis = 0; axis < 3; ++axis) {
      // An axis the ray does not move along gets a huge value instead of a division by zero.
      m_rayDirectionInverse[axis] = direction[axis] == 0 ? BT_LARGE_FLOAT : 1 / direction[axis];
      m_signs[axis] = m_rayDirectionInverse[axis] < 0;
    }
    // The ray's length: a step of (3, 4, 0) gives 5.
    m_lambda_max = direction.dot(to - from);
  }

  bool process(const btBroadphaseProxy* proxy) override {
    // Nothing can come nearer than a hit at the very start.
    if (result_.m_closestHitFraction == 0) return false;
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!result_.needsCollision(object->getBroadphaseHandle())) return true;
    const btCollisionShape* shape = object->getCollisionShape();
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE)
      HitBox(*object, static_cast<const btBoxShape&>(*shape));
    else
      btCollisionWorld::rayTestSingle(btTransform(btMatrix3x3::getIdentity(), from_),
                                      btTransform(btMatrix3x3::getIdentity(), to_), object, shape,
                                      object->getWorldTransform(), result_);
    return true;
  }

 private:
  void HitBox(const btCollisionObject& object, const btBoxShape& box) {
    const btTransform& frame = object.getWorldTransform();
    const btVector3 half = box.getHalfExtentsWithMargin();
    // Goes in as the best fraction so far and comes out as this box's: with 0.4 already found, a
    // box entered at 0.6 is rejected.
    btScalar fraction = result_.m_closestHitFraction;
    btVector3 normal;
    // From inside the box the test reports a zero normal: no face is met there.
    if (!btRayAabb(frame.invXform(from_), frame.invXform(to_), -half, half, fraction, normal) ||
        normal.isZero())
      return;
    // The test gives the face's normal pointing into the box.
    btCollisionWorld::LocalRayResult hit(&object, nullptr, frame.getBasis() * -normal, fraction);
    result_.addSingleResult(hit, true);
  }

  btVector3 from_;
  btVector3 to_;
  btCollisionWorld::RayResultCallback& result_;
};

}  // namespace

void CastRay(btCollisionWorld& world, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& result) {
  RayWalk walk(from, to, result);
  world.getBroadphase()->rayTest(from, to, walk);
}

}  // namespace ark
