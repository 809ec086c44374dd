/*
 * Casts one vertical segment at a box twice, through ChassisRaycaster and through Bullet's own
 * rayTest, and compares the two answers. The cases run in separate worlds holding the box and a
 * car, whose rigid body is the chassis the raycaster is built with. The table also states whether
 * a hit is due, so a box that both tests missed would still fail.
 */
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <gtest/gtest.h>

#include "engine/physics/physics_convert.h"
#include "engine/physics/physics_world.h"
#include "kits/vehicle_rig.h"
#include "platform/game_object.h"
#include "platform/physics.h"
#include "platform/transform.h"
#include "platform/world.h"

namespace ark {
namespace {

// A wheel ray meets a box with the exact ray-box test; it must find what Bullet's own ray
// test finds: the same point and normal on slabs long and short, turned and tilted, and no
// face at all from inside a box.
TEST(WheelRay, FindsWhatBulletsRayTestFindsOnBoxes) {
  struct Case {
    const char* name;
    Vec3 position;
    Vec3 euler;
    Vec3 size;
    Vec3 from;
    Vec3 to;
    bool hits;
  };
  // The long slab is turned 30 degrees and aimed at 400 m from its centre: (400 sin 30, 400 cos
  // 30) is about (200, 346), inside its 450 m half length and about 1 m off its centre line.
  const Case cases[] = {
      {"flat slab", {0, -0.5f, 0}, {0, 0, 0}, {8, 1, 8}, {1, 1, 2}, {1, -1, 2}, true},
      {"long slab far out",
       {0, -0.5f, 0},
       {0, 30, 0},
       {6, 1, 900},
       {201, 1, 346},
       {201, -1, 346},
       true},
      {"tilted ramp", {0, 0, 0}, {12, 25, -7}, {5, 0.4f, 9}, {0.5f, 3, -1}, {0.5f, -3, -1}, true},
      {"past the edge", {0, -0.5f, 0}, {0, 0, 0}, {2, 1, 2}, {3, 1, 0}, {3, -1, 0}, false},
      {"from inside", {0, 0, 0}, {0, 0, 0}, {4, 4, 4}, {0, 0.5f, 0}, {0, -1, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    GameObject& box = world.CreateObject("box");
    box.transform().SetPosition(c.position);
    box.transform().SetEulerAngles(c.euler);
    box.AddComponent<BoxCollider>().size = c.size;
    GameObject& car = world.CreateObject("car");
    // High above the rays, which start at y = 3 at most, so the car's own box cannot be what they
    // meet.
    car.transform().SetPosition({0, 50, 0});
    car.AddComponent<BoxCollider>();
    car.AddComponent<Rigidbody>();
    world.Step(0.02f);
    BulletPhysics& physics = BulletPhysics::Of(world);
    btRigidBody* chassis = physics.BodyOf(*car.GetComponent<Rigidbody>());
    ASSERT_NE(chassis, nullptr);

    ChassisRaycaster wheel(physics.dynamicsWorld(), *chassis);
    btVehicleRaycaster::btVehicleRaycasterResult found;
    const bool hit = wheel.castRay(ToBt(c.from), ToBt(c.to), found) != nullptr;
    btCollisionWorld::ClosestRayResultCallback bullet(ToBt(c.from), ToBt(c.to));
    // Selects Bullet's GJK ray cast in place of its default, more approximate one, so the
    // reference is fine enough for the tolerances below.
    bullet.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    physics.dynamicsWorld().rayTest(ToBt(c.from), ToBt(c.to), bullet);
    ASSERT_EQ(hit, c.hits);
    if (!c.hits) continue;
    ASSERT_TRUE(bullet.hasHit());
    // On a 2 m ray a fraction of 1e-3 is 2 mm. A dot product of 0.999 allows about 2.6 degrees
    // between the normals.
    EXPECT_NEAR(found.m_distFraction, bullet.m_closestHitFraction, 1e-3f);
    EXPECT_LT(found.m_hitPointInWorld.distance(bullet.m_hitPointWorld), 2e-3f);
    EXPECT_GT(found.m_hitNormalInWorld.dot(bullet.m_hitNormalWorld.normalized()), 0.999f);
  }
}

}  // namespace
}  // namespace ark
