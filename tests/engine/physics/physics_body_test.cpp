#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "engine/physics/physics_world.h"
#include "platform/log.h"
#include "platform/transform.h"
#include "support/physics_test_scene.h"

namespace ark {
namespace {

using physics_test::Box;
using physics_test::ExpectNear;
using physics_test::Floor;
using physics_test::Simulate;

class PhysicsBodyTest : public ::testing::Test {
 protected:
  Rigidbody& Crate(Vec3 position) {
    GameObject& crate = Box(world, "crate", position, {1, 1, 1});
    return crate.AddComponent<Rigidbody>();
  }
  World world;
};

TEST_F(PhysicsBodyTest, FallingBodyComesToRestOnTheFloor) {
  Floor(world);
  Rigidbody& crate = Crate({0, 5, 0});
  Simulate(world, 0.5f);
  EXPECT_LT(crate.transform().position().y, 4.0f);  // it falls
  EXPECT_LT(crate.velocity().y, -1.0f);
  Simulate(world, 3);
  ExpectNear(crate.transform().position(), {0, 0.5f, 0}, 0.02f);
  EXPECT_LT(glm::length(crate.velocity()), 0.01f);
}

// A body's one box, offset from its object (turned and scaled), rests and is found where the
// offset puts it, whether the body carries the shape itself (rotation frozen, kinematic) or
// keeps it in a compound to hold its centre of mass at the object's origin (free to turn).
TEST_F(PhysicsBodyTest, AnOffsetBoxRestsAndIsFoundWhereItsOffsetPutsIt) {
  struct Case {
    const char* name;
    Vec3 center;
    bool freeze_rotation;
    bool kinematic_first;  // held, lowered by code, then let go
  };
  const Case cases[] = {{"frozen rotation", {1.5f, 0.25f, 0}, true, false},
                        {"free to turn, the mass low", {0, 0.25f, 0}, false, false},
                        {"kinematic, then let go", {1.5f, 0.25f, 0}, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World here;
    Floor(here);
    GameObject& crate = Box(here, "crate", {3, 4, 0}, {1, 1, 1});
    crate.transform().SetEulerAngles({0, 90, 0});  // local +x points along world -z
    crate.transform().SetLocalScale({2, 2, 2});    // a 2 m box, its offset doubled
    auto& box = *crate.GetComponent<BoxCollider>();
    box.center = c.center;
    Rigidbody& body = crate.AddComponent<Rigidbody>();
    body.freezeRotation = c.freeze_rotation;
    body.isKinematic = c.kinematic_first;
    const float rest_y = 1 - 2 * c.center.y;  // the box's centre 1 m up
    Simulate(here, 0.1f);
    if (c.kinematic_first) {
      ExpectNear(crate.transform().position(), {3, 4, 0}, 1e-5f);  // held
      crate.transform().SetPosition({3, rest_y + 1, 0});           // its box 1 m above the floor
      Simulate(here, 0.1f);
      body.SetKinematic(false);
    }
    Simulate(here, 3);
    // No compound to step through where the centre of mass does not matter.
    const btRigidBody* bullet = BulletPhysics::Of(here).BodyOf(body);
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->getCollisionShape()->isCompound(), !c.freeze_rotation);
    ExpectNear(crate.transform().position(), {3, rest_y, 0}, 0.03f);
    ExpectNear(crate.transform().eulerAngles(), {0, 90, 0}, 0.5f);
    const Vec3 shape_at{3, 1, -2 * c.center.x};
    RaycastHit hit;
    ASSERT_TRUE(Physics::Get(here).Raycast(shape_at + Vec3(0, 4, 0), {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, &box);
    EXPECT_NEAR(hit.point.y, 2, 0.03f);
    if (c.center.x != 0) {
      ASSERT_TRUE(Physics::Get(here).Raycast({3, 5, 0}, {0, -1, 0}, hit));  // the origin: no box
      EXPECT_NE(hit.collider, &box);
    }
    const std::vector<Collider*> near = Physics::Get(here).OverlapSphere(shape_at, 0.2f);
    EXPECT_EQ(std::count(near.begin(), near.end(), &box), 1);
  }
}

TEST_F(PhysicsBodyTest, KinematicSwitchFreezesTheBodyAndReleasesItOnTheFloor) {
  Floor(world);
  Rigidbody& crate = Crate({0, 3, 0});
  Simulate(world, 0.3f);
  crate.SetKinematic(true);
  const Vec3 held = crate.transform().position();
  Simulate(world, 1);
  ExpectNear(crate.transform().position(), held, 1e-5f);
  EXPECT_EQ(crate.velocity(), Vec3(0));

  // Lowered onto the floor while kinematic, then let go: it must rest there, not drop through.
  crate.transform().SetPosition({0, 0.5f, 0});
  Simulate(world, 0.2f);
  crate.SetKinematic(false);
  Simulate(world, 1);
  ExpectNear(crate.transform().position(), {0, 0.5f, 0}, 0.02f);
}

TEST_F(PhysicsBodyTest, BodyAddedAtRunTimeTakesItsFieldsAndGathersChildColliders) {
  Floor(world);
  // A static box with a static child box below it, hanging over the floor's edge.
  // Its centre of mass lies beyond the edge: free to turn, it would tip over and fall off.
  GameObject& animal = Box(world, "animal", {20.3f, 3, 0}, {1, 1, 1});
  GameObject& feet = world.CreateObject("feet", &animal.transform());
  feet.transform().SetLocalPosition({0, -1, 0});
  feet.AddComponent<BoxCollider>();
  Simulate(world, 0.2f);
  ExpectNear(animal.transform().position(), {20.3f, 3, 0}, 1e-6f);

  auto& body = animal.AddComponent<Rigidbody>();
  body.mass = 50;
  body.freezeRotation = true;
  world.Step(0.02f);
  body.AddForce({100, 0, 0}, ForceMode::Impulse);
  EXPECT_NEAR(body.velocity().x, 2, 1e-3f);  // 100 N s on 50 kg
  body.SetVelocity({0, 0, 0});
  body.SetAngularVelocity({0, 0, 5});  // refused by the frozen rotation
  Simulate(world, 2);
  // The feet land on the floor's edge and the body stays upright: bottom of the feet at 0.
  ExpectNear(animal.transform().position(), {20.3f, 1.5f, 0}, 0.02f);
  EXPECT_NEAR(std::abs(glm::dot(animal.transform().rotation(), kQuatIdentity)), 1, 1e-5f);
}

TEST_F(PhysicsBodyTest, RemovingTheRigidbodyLeavesItsCollidersStatic) {
  Floor(world);
  Rigidbody& lower = Crate({0, 0.5f, 0});
  Simulate(world, 0.5f);
  world.Destroy(lower);
  world.Step(0.02f);
  GameObject* crate = world.Find("crate");
  ASSERT_NE(crate, nullptr);
  crate->transform().SetPosition({0, 4, 0});  // a static collider now: it hangs where it is put
  Rigidbody& upper = Crate({0, 8, 0});
  Simulate(world, 2);
  ExpectNear(crate->transform().position(), {0, 4, 0}, 1e-6f);
  ExpectNear(upper.transform().position(), {0, 5, 0}, 0.02f);  // resting on the hanging box
}

TEST_F(PhysicsBodyTest, BodyMovedByCodeIsPlacedThereAndFallsOn) {
  Floor(world);
  Rigidbody& crate = Crate({0, 0.5f, 0});
  Simulate(world, 0.5f);
  crate.transform().SetPosition({5, 10, 0});
  world.Step(0.02f);
  EXPECT_NEAR(crate.transform().position().x, 5, 1e-4f);
  EXPECT_GT(crate.transform().position().y, 9.9f);
  Simulate(world, 3);
  ExpectNear(crate.transform().position(), {5, 0.5f, 0}, 0.02f);
}

TEST_F(PhysicsBodyTest, BodyBelowAnotherBodyKeepsItsOwnWorldPose) {
  // Two free bodies, one a child of the other in the object tree, as in a ragdoll.
  Rigidbody& torso = Crate({0, 10, 0});
  GameObject& arm = Box(world, "arm", {3, 10, 0}, {1, 1, 1});
  arm.transform().SetParent(&torso.transform());
  arm.AddComponent<Rigidbody>();
  for (int step = 0; step < 20; ++step) {
    world.Step(0.02f);
    ASSERT_NEAR(arm.transform().position().y, torso.transform().position().y, 1e-4f) << step;
  }
  EXPECT_LT(torso.transform().position().y, 9.5f);
}

TEST_F(PhysicsBodyTest, BodiesOnLayersThatIgnoreEachOtherPassThrough) {
  Floor(world);
  Rigidbody& ghost = Crate({0, 0.5f, 0});
  ghost.gameObject().SetLayer(9);
  Simulate(world, 0.5f);
  Physics::Get(world).IgnoreLayerCollision(0, 9);
  EXPECT_TRUE(Physics::Get(world).GetIgnoreLayerCollision(9, 0));
  Simulate(world, 1);
  EXPECT_LT(ghost.transform().position().y, -2);
}

TEST_F(PhysicsBodyTest, MovePositionCarriesAKinematicBodyThereDuringTheStep) {
  Rigidbody& platform = Crate({0, 0, 0});
  platform.SetKinematic(true);
  platform.MovePosition({1, 0, 0});
  EXPECT_EQ(platform.transform().position(), Vec3(0));  // not before the step
  world.Step(0.02f);
  ExpectNear(platform.transform().position(), {1, 0, 0}, 1e-6f);
  ExpectNear(platform.velocity(), {50, 0, 0}, 1e-2f);  // 1 m in one 0.02 s step
}

TEST_F(PhysicsBodyTest, NonFiniteValuesFromCodeAreLoggedAndIgnored) {
  Floor(world);
  Rigidbody& crate = Crate({0, 3, 0});
  Simulate(world, 0.2f);
  const Vec3 before = crate.transform().position();
  const Vec3 speed = crate.velocity();
  LogCapture log;
  const float nan = std::nanf("");
  crate.transform().SetPosition({nan, 0, 0});
  crate.transform().SetRotation(Quat(nan, 0, 0, 0));
  crate.SetVelocity({0, nan, 0});
  crate.AddForce({std::numeric_limits<float>::infinity(), 0, 0}, ForceMode::Impulse);
  crate.MovePosition({0, 0, nan});
  EXPECT_TRUE(log.ContainsError("non-finite position"));
  EXPECT_TRUE(log.ContainsError("Rigidbody on 'crate': was given the velocity"));
  EXPECT_TRUE(log.ContainsError("Rigidbody on 'crate': was given the force"));
  EXPECT_TRUE(log.ContainsError("Rigidbody on 'crate': was given the position"));
  Physics::Get(world).SetGravity({0, nan, 0});
  EXPECT_TRUE(log.ContainsError("Gravity (0, nan, 0) is not finite"));
  EXPECT_EQ(Physics::Get(world).gravity(), Vec3(0, -9.81f, 0));
  EXPECT_EQ(crate.transform().position(), before);
  EXPECT_EQ(crate.velocity(), speed);
  Simulate(world, 3);
  ExpectNear(crate.transform().position(), {0, 0.5f, 0}, 0.02f);
}

TEST_F(PhysicsBodyTest, NothingMovesAtTimeScaleZero) {
  Rigidbody& crate = Crate({0, 5, 0});
  crate.SetVelocity({3, 0, 0});
  world.time().SetTimeScale(0);
  Simulate(world, 1);
  EXPECT_EQ(crate.transform().position(), Vec3(0, 5, 0));
  world.time().SetTimeScale(1);
  Simulate(world, 0.1f);
  EXPECT_GT(crate.transform().position().x, 0.2f);
}

// Each case sets up one bad component on object "bad"; the collider must stay out of physics.
struct BadValueCase {
  const char* name;
  std::function<void(GameObject&)> make;
  const char* error;
};

void PrintTo(const BadValueCase& c, std::ostream* out) {
  *out << c.name;
}

class PhysicsRefusesBadValuesTest : public ::testing::TestWithParam<BadValueCase> {};

TEST_P(PhysicsRefusesBadValuesTest, LogsTheObjectAndFieldAndLeavesTheBodyOut) {
  World world;
  LogCapture log;
  GameObject& bad = world.CreateObject("bad");
  bad.transform().SetPosition({0, 5, 0});
  bad.SetActive(false);
  GetParam().make(bad);
  bad.SetActive(true);
  Simulate(world, 0.5f);
  EXPECT_TRUE(log.ContainsError(GetParam().error)) << GetParam().name;
  EXPECT_TRUE(Physics::Get(world).OverlapSphere({0, 5, 0}, 3).empty());
  EXPECT_EQ(bad.transform().position().y, 5);  // no body fell
}

const float kNan = std::nanf("");

INSTANTIATE_TEST_SUITE_P(
    Cases, PhysicsRefusesBadValuesTest,
    ::testing::Values(
        BadValueCase{"zero box",
                     [](GameObject& o) {
                       o.AddComponent<BoxCollider>().size = {0, 1, 1};
                     },
                     "BoxCollider on 'bad': size (0, 1, 1)"},
        BadValueCase{"negative box",
                     [](GameObject& o) {
                       o.AddComponent<BoxCollider>().size = {1, -2, 1};
                     },
                     "BoxCollider on 'bad': size (1, -2, 1)"},
        BadValueCase{"NaN sphere",
                     [](GameObject& o) { o.AddComponent<SphereCollider>().radius = kNan; },
                     "SphereCollider on 'bad': radius nan"},
        BadValueCase{"zero capsule",
                     [](GameObject& o) { o.AddComponent<CapsuleCollider>().height = 0; },
                     "CapsuleCollider on 'bad': radius 0.5 and height 0 must"},
        BadValueCase{"capsule axis",
                     [](GameObject& o) { o.AddComponent<CapsuleCollider>().direction = 3; },
                     "CapsuleCollider on 'bad': direction 3"},
        BadValueCase{
            "mesh index",
            [](GameObject& o) {
              o.AddComponent<MeshCollider>().SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 3});
            },
            "MeshCollider on 'bad': indices[2] is 3"},
        BadValueCase{"zero scale",
                     [](GameObject& o) {
                       o.transform().SetLocalScale({1, 0, 1});
                       o.AddComponent<BoxCollider>();
                     },
                     "BoxCollider on 'bad': its transform scales it to (1, 0, 1)"},
        BadValueCase{"zero mass",
                     [](GameObject& o) {
                       o.AddComponent<BoxCollider>();
                       o.AddComponent<Rigidbody>().mass = 0;
                     },
                     "Rigidbody on 'bad': mass 0 must be finite and above zero"},
        BadValueCase{"negative drag",
                     [](GameObject& o) {
                       o.AddComponent<SphereCollider>();
                       o.AddComponent<Rigidbody>().drag = -1;
                     },
                     "Rigidbody on 'bad': drag -1 must"}),
    [](const auto& info) {
      std::string name = info.param.name;
      for (char& c : name)
        if (c == ' ') c = '_';
      return name;
    });

TEST(PhysicsRefusedValueTest, ColliderJoinsOnceItsSizeIsFixed) {
  World world;
  LogCapture log;
  GameObject& box = Box(world, "box", {0, 0, 0}, {0, 1, 1});
  Simulate(world, 0.1f);
  EXPECT_EQ(log.Lines().size(), 1u);  // refused once, not every step
  EXPECT_TRUE(Physics::Get(world).OverlapSphere({0, 0, 0}, 1).empty());
  box.GetComponent<BoxCollider>()->size = {1, 1, 1};
  world.Step(0.02f);
  EXPECT_EQ(Physics::Get(world).OverlapSphere({0, 0, 0}, 1).size(), 1u);
}

}  // namespace
}  // namespace ark
