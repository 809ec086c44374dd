#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/animation.h"
#include "platform/physics.h"
#include "platform/transform.h"
#include "platform/walker.h"
#include "platform/world.h"
#include "support/physics_test_scene.h"

namespace ark {
namespace {

using physics_test::Box;
using physics_test::Floor;
using physics_test::Simulate;

// Counts the trigger contacts its object takes part in.
class ContactCounter : public Component {
 public:
  void OnTriggerEnter(Collider&) override { ++contacts; }
  int contacts = 0;
};

class WalkerControllerTest : public ::testing::Test {
 protected:
  // A walker standing at `at`, with an animator on a child that has "InputMagnitude".
  WalkerController& Walker(Vec3 at) {
    GameObject& animal = world.CreateObject("Cow");
    animal.transform().SetPosition(at);
    GameObject& model = world.CreateObject("Model", &animal.transform());
    animator = &model.AddComponent<Animator>();
    animator->speedParameter = "InputMagnitude";
    WalkerController& walker = animal.AddComponent<WalkerController>();
    walker.walkSpeed = 2;
    walker.runSpeed = 5;
    return walker;
  }
  Vec3 Position(const WalkerController& walker) const { return walker.transform().position(); }

  World world;
  Animator* animator = nullptr;
};

TEST_F(WalkerControllerTest, WalksAtWalkSpeedOnAFloorAndStopsAtOnceWhenDisabled) {
  Floor(world);
  WalkerController& walker = Walker({0, 0, 0});
  ASSERT_NE(walker.gameObject().GetComponent<CapsuleCollider>(), nullptr);
  ASSERT_NE(walker.gameObject().GetComponent<Rigidbody>(), nullptr);
  EXPECT_TRUE(walker.gameObject().GetComponent<Rigidbody>()->isKinematic);

  walker.Move({0, 0, 1}, false);
  Simulate(world, 2.5f);  // 5 m at 2 m/s, less a short speed-up
  EXPECT_NEAR(Position(walker).z, 5, 0.15f);
  EXPECT_NEAR(Position(walker).x, 0, 0.01f);
  EXPECT_NEAR(Position(walker).y, 0, 0.01f);
  EXPECT_TRUE(walker.isGrounded());
  EXPECT_NEAR(animator->GetFloat("InputMagnitude"), 2.0f / 5.0f, 1e-4f);

  walker.Move({0, 0, 1}, true);
  Simulate(world, 1);
  EXPECT_FLOAT_EQ(animator->GetFloat("InputMagnitude"), 1);

  walker.SetEnabled(false);
  EXPECT_FLOAT_EQ(animator->GetFloat("InputMagnitude"), 0);
  const Vec3 stopped = Position(walker);
  Simulate(world, 1);
  EXPECT_EQ(Position(walker), stopped);
}

TEST_F(WalkerControllerTest, WalksIntoATriggerVolumeAndIsReported) {
  Floor(world);
  GameObject& bay = Box(world, "bay", {0, 1, 3}, {2, 2, 2}, true);
  auto& counter = bay.AddComponent<ContactCounter>();
  WalkerController& walker = Walker({0, 0, 0});
  walker.Move({0, 0, 1}, false);
  Simulate(world, 2);
  EXPECT_GT(Position(walker).z, 2.5f);  // triggers do not block
  EXPECT_EQ(counter.contacts, 1);
}

TEST_F(WalkerControllerTest, TurnsSmoothlyTowardItsMove) {
  Floor(world);
  WalkerController& walker = Walker({0, 0, 0});
  walker.turnSpeed = 180;
  walker.Move({1, 0, 0}, false);
  Simulate(world, 0.1f);
  const float first = walker.transform().eulerAngles().y;
  EXPECT_GT(first, 10);
  EXPECT_LT(first, 30);  // about 18 degrees so far, not a snap to 90
  Simulate(world, 1);
  EXPECT_NEAR(walker.transform().eulerAngles().y, 90, 0.01f);
}

TEST_F(WalkerControllerTest, FallsUnderGravityAndLands) {
  Floor(world);
  WalkerController& walker = Walker({0, 3, 0});
  world.Step(0.02f);
  EXPECT_FALSE(walker.isGrounded());
  Simulate(world, 1.5f);
  EXPECT_TRUE(walker.isGrounded());
  EXPECT_NEAR(Position(walker).y, 0, 0.01f);
}

struct WallCase {
  const char* name;
  Vec3 center;
  Vec3 size;
  float furthest_z;  // the capsule (radius 0.4) touching the obstacle's near side
};

TEST_F(WalkerControllerTest, DoesNotPassThroughAThinWall) {
  Floor(world);
  Box(world, "wall", {0, 1.5f, 3}, {10, 3, 0.1f});
  WalkerController& walker = Walker({0, 0, 0});
  walker.Move({0, 0, 1}, true);
  Simulate(world, 3);  // would be 15 m away without the wall
  const float touching = 3 - 0.05f - 0.4f;
  EXPECT_LE(Position(walker).z, touching + 0.01f);
  EXPECT_GT(Position(walker).z, touching - 0.15f);
}

TEST_F(WalkerControllerTest, EdgesRoundAPostItMeetsOffCentre) {
  // A 0.1 m post 0.3 m to the right of the path: between the axis rays, inside the capsule.
  Floor(world);
  Box(world, "post", {0.3f, 1.5f, 3}, {0.1f, 3, 0.1f});
  WalkerController& walker = Walker({0, 0, 0});
  walker.Move({0, 0, 1}, false);
  float nearest = 1e9f;
  for (int frame = 0; frame < 200; ++frame) {
    world.Step(0.02f);
    const Vec3 at = Position(walker);
    const Vec2 off{std::max(std::abs(at.x - 0.3f) - 0.05f, 0.0f),
                   std::max(std::abs(at.z - 3) - 0.05f, 0.0f)};
    nearest = std::min(nearest, glm::length(off));
  }
  EXPECT_GT(Position(walker).z, 5) << "went on past the post";
  EXPECT_GT(nearest, 0.4f - 0.01f) << "never inside it";
}

TEST_F(WalkerControllerTest, SlidesAlongAWallItMeetsAtASlant) {
  // The default capsule is 1.6 m tall; the overhang's underside clears its three lower rays.
  const WallCase cases[] = {
      {"wall", {0, 1.5f, 3}, {20, 3, 0.2f}, 3 - 0.1f - 0.4f},
      {"overhang at head height", {0, 2.25f, 3.5f}, {20, 1.5f, 1}, 3 - 0.4f},
  };
  for (const WallCase& c : cases) {
    SCOPED_TRACE(c.name);
    World local;
    Floor(local);
    Box(local, "obstacle", c.center, c.size);
    GameObject& animal = local.CreateObject("Cow");
    WalkerController& walker = animal.AddComponent<WalkerController>();
    walker.turnSpeed = 10000;
    walker.Move(glm::normalize(Vec3(1, 0, 1)), false);
    Simulate(local, 4);
    EXPECT_LE(Position(walker).z, c.furthest_z + 0.01f);
    EXPECT_GT(Position(walker).x, 3) << "kept going along it";
  }
}

TEST_F(WalkerControllerTest, GoesRoundACornerThatOnlyItsSideMeets) {
  // Walking diagonally past a corner 0.25 m to the left of its path: the axis rays pass it,
  // the capsule (radius 0.4) would clip it.
  Floor(world);
  Box(world, "block", {-3.7f, 1.5f, 3.48f}, {12.6f, 3, 1.05f});  // corner at (2.6, 2.955)
  WalkerController& walker = Walker({0, 0, 0});
  walker.turnSpeed = 10000;
  walker.Move(glm::normalize(Vec3(1, 0, 1)), false);
  Simulate(world, 4);
  EXPECT_GT(Position(walker).x, 4.5f) << "it went on past the corner";
  EXPECT_GT(Position(walker).z, 3.5f);
}

TEST_F(WalkerControllerTest, FollowsASlopeUpAndDown) {
  // A 20 degree ramp through the origin, rising toward +z: top surface y = 0.106 + tan(20) z.
  GameObject& ramp = Box(world, "ramp", {0, 0, 0}, {6, 0.2f, 30});
  ramp.transform().SetEulerAngles({-20, 0, 0});
  const auto surface = [](float z) {
    return 0.1f / std::cos(glm::radians(20.0f)) + std::tan(glm::radians(20.0f)) * z;
  };
  WalkerController& walker = Walker({0, surface(-6) + 0.2f, -6});
  Simulate(world, 0.5f);
  ASSERT_TRUE(walker.isGrounded());

  walker.Move({0, 0, 1}, false);
  for (int i = 0; i < 150; ++i) {
    world.Step(0.02f);
    ASSERT_TRUE(walker.isGrounded()) << "step " << i;
    ASSERT_NEAR(Position(walker).y, surface(Position(walker).z), 0.02f) << "step " << i;
  }
  EXPECT_GT(Position(walker).z, -1);  // about 6 m of ramp climbed
  walker.Move({0, 0, -1}, false);
  for (int i = 0; i < 100; ++i) {
    world.Step(0.02f);
    ASSERT_TRUE(walker.isGrounded()) << "step " << i;
    ASSERT_NEAR(Position(walker).y, surface(Position(walker).z), 0.02f) << "step " << i;
  }
}

TEST_F(WalkerControllerTest, StopsAtGroundTooSteepToWalk) {
  Floor(world);
  GameObject& cliff = Box(world, "cliff", {0, 0, 5}, {6, 0.2f, 10});
  cliff.transform().SetEulerAngles({-60, 0, 0});
  WalkerController& walker = Walker({0, 0, 0});
  walker.Move({0, 0, 1}, false);
  Simulate(world, 4);
  EXPECT_LT(Position(walker).y, 0.35f);  // no higher than a step
  EXPECT_LT(Position(walker).z, 5);
}

}  // namespace
}  // namespace ark
