#pragma once
// A ray cast through the Bullet world that meets boxes with Bullet's exact ray-box test.

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

namespace ark {

/// Like btCollisionWorld::rayTest: walks the broadphase from `from` to `to` and reports each
/// hit on an object `result` accepts (needsCollision) to `result`. A box is met with the exact
/// ray-box test in the box's frame, which is precise on long slabs and a small fraction of the
/// cost of a convex cast; other shapes take Bullet's ray test. A ray that starts inside a box
/// does not hit that box.
void CastRay(btCollisionWorld& world, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& result);

}  // namespace ark
