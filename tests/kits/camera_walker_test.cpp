/*
 * Drives a third-person camera that follows one of two objects and compares its pose with the
 * place where it should settle. The tests set or switch the target, step the world and look at the
 * camera: at once for a first target, smoothed while following, moved over without a cut on a
 * switch. The later ones put boxes around the target to check how the camera avoids solid things.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/transform.h"
#include "platform/walker.h"
#include "platform/world.h"
#include "support/physics_test_scene.h"

namespace ark {
namespace {

using physics_test::ExpectNear;

class WalkerCameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rig = &camera.AddComponent<WalkerCamera>();
    b.transform().SetPosition({30, 0, 10});
    b.transform().SetEulerAngles({0, 90, 0});
  }
  // Where the camera settles behind `of`.
  Vec3 Behind(const GameObject& of) const {
    // Only the target's yaw is used, with the rig's own pitch. From a point `height` above the
    // target the camera backs off by `distance` along that view, so the result follows the rig's
    // tuning.
    const Quat view = EulerToQuat({rig->pitch, of.transform().eulerAngles().y, 0});
    return of.transform().position() + kVecUp * rig->height - view * kVecForward * rig->distance;
  }
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 50); ++i) world.Step(0.02f);
  }

  // Declared before the objects, since their initialisers create them in it.
  World world;
  GameObject& camera = world.CreateObject("Walker Camera");
  GameObject& a = world.CreateObject("Dog");
  GameObject& b = world.CreateObject("Camel");
  WalkerCamera* rig = nullptr;
};

TEST_F(WalkerCameraTest, FirstTargetIsTakenAtOnceAndFollowed) {
  rig->SetMainTarget(&a);
  world.Step(0.02f);
  ExpectNear(camera.transform().position(), Behind(a), 1e-3f);

  a.transform().SetPosition({0, 0, 8});
  a.transform().SetEulerAngles({0, 45, 0});
  world.Step(0.02f);
  EXPECT_GT(glm::distance(camera.transform().position(), Behind(a)), 0.5f);  // smoothed
  Run(4);
  ExpectNear(camera.transform().position(), Behind(a), 0.01f);
  const Vec3 look = camera.transform().forward();
  // atan2(x, z) gives the heading from +Z toward +X, so this matches the target's yaw of 45.
  EXPECT_NEAR(glm::degrees(std::atan2(look.x, look.z)), 45, 0.5f);
}

TEST_F(WalkerCameraTest, HoldsItsHeadingWhileTheTargetComesTowardIt) {
  rig->SetMainTarget(&a);
  world.Step(0.02f);
  a.transform().SetEulerAngles({0, 180, 0});  // walking back toward the camera
  Run(3);
  const Vec3 look = camera.transform().forward();
  // Following the turn would have swung the view to 180 degrees; it keeps the heading of 0 it had
  // before.
  EXPECT_NEAR(glm::degrees(std::atan2(look.x, look.z)), 0, 1e-3f);
  EXPECT_LT(camera.transform().position().z, a.transform().position().z);
}

TEST_F(WalkerCameraTest, SwitchingTargetMovesOverSmoothly) {
  rig->SetMainTarget(&a);
  Run(1);
  rig->SetMainTarget(&b);
  EXPECT_TRUE(rig->switching());
  Vec3 last = camera.transform().position();
  const float way = glm::distance(last, Behind(b));
  float longest = 0;
  // The whole switch time at 50 frames a second, plus one frame for the fraction the cast drops.
  for (int i = 0; i < static_cast<int>(rig->switchTime * 50) + 1; ++i) {
    world.Step(0.02f);
    // Records the largest movement in a single frame, which a cut would make about as long as the
    // whole way.
    longest = std::max(longest, glm::distance(camera.transform().position(), last));
    last = camera.transform().position();
  }
  EXPECT_FALSE(rig->switching());
  EXPECT_LT(longest, way * 0.1f);  // no cut: at most a tenth of the way in one frame
  ExpectNear(camera.transform().position(), Behind(b), 0.01f);
}

TEST_F(WalkerCameraTest, SwitchedBackOnItStartsBehindTheTargetWhereverItIsNow) {
  rig->SetMainTarget(&a);
  Run(1);
  camera.SetActive(false);
  a.transform().SetPosition({-40, 1, 25});
  a.transform().SetEulerAngles({0, 180, 0});  // turned toward where the camera was
  camera.SetActive(true);
  // The same target as before, but after being inactive it is treated as a first one: neither the
  // smoothing nor the held heading may keep the camera near its old place.
  rig->SetMainTarget(&a);
  world.Step(0.02f);
  ExpectNear(camera.transform().position(), Behind(a), 1e-3f);
}

TEST_F(WalkerCameraTest, PullsInFrontOfAWallTooHighToLookOver) {
  physics_test::Box(world, "wall", {0, 10, -3}, {10, 20, 0.2f});
  rig->SetMainTarget(&a);
  world.Step(0.02f);
  // The wall is centred at z = -3 and 0.2 thick, so its near face is at -2.9; the camera must be
  // between that and the target.
  EXPECT_GT(camera.transform().position().z, -3 + 0.1f);
  EXPECT_LT(camera.transform().position().z, 0);
}

TEST_F(WalkerCameraTest, LooksDownOverSomethingLowBehindTheTarget) {
  physics_test::Box(world, "cab", {0, 1.25f, -3}, {10, 2.5f, 2});  // a truck cab's height
  rig->SetMainTarget(&a);
  world.Step(0.02f);
  const Vec3 at = camera.transform().position();
  // Measured from the point `height` above the target, which the camera circles: it rises over the
  // cab instead of moving closer.
  EXPECT_NEAR(glm::distance(at, a.transform().position() + kVecUp * rig->height), rig->distance,
              1e-3f)
      << "kept its distance";
  EXPECT_GT(at.y, 2.5f) << "above the cab";
  // The downward part of a unit forward vector is the sine of its pitch, so this asks for at least
  // one degree more than the rig's usual pitch.
  EXPECT_GT(-camera.transform().forward().y, std::sin(glm::radians(rig->pitch + 1)))
      << "looking down more steeply";
  // A second frame shows that the raised view is stable and does not flip back to the blocked one.
  world.Step(0.02f);
  ExpectNear(camera.transform().position(), at, 1e-3f);  // and stays there
}

// A livestock truck's bed round the target: a floor, high side rails and the cab in front; only
// the rear is open. The target faces the left rail, so straight behind it is the right one.
TEST_F(WalkerCameraTest, StartsOutsideTheBedItsTargetStandsIn) {
  physics_test::Box(world, "bed floor", {0, -0.1f, 0}, {2.4f, 0.2f, 4.4f});
  physics_test::Box(world, "rail left", {-1.15f, 1.5f, 0}, {0.1f, 3, 4.4f});
  physics_test::Box(world, "rail right", {1.15f, 1.5f, 0}, {0.1f, 3, 4.4f});
  physics_test::Box(world, "cab", {0, 1.75f, 3.2f}, {2.4f, 3.5f, 2});
  a.transform().SetEulerAngles({0, -90, 0});
  world.Step(0.02f);
  // The second pass first settles on the other object, so the camera travels to the bed from
  // outside instead of being placed there.
  for (const bool handed_over : {false, true}) {
    SCOPED_TRACE(handed_over ? "moved over from another target" : "first target");
    rig->SetMainTarget(handed_over ? &b : &a);
    if (handed_over) {
      Run(1);
      rig->SetMainTarget(&a);
    }
    // Checked from the very first frame, so passing through the bed on the way fails as well as
    // ending up in it.
    for (int frame = 0; frame < 60; ++frame) {
      world.Step(0.02f);
      const Vec3 at = camera.transform().position();
      // The limits are the boxes' outer faces: 1.15 + 0.05 = 1.2 at the rails, 1.5 + 1.5 = 3 at
      // their top, 3.2 + 1 = 4.2 at the cab and -2.2 at the open rear.
      const bool in_bed =
          std::abs(at.x) < 1.2f && at.y < 3 && at.y > -0.2f && at.z < 4.2f && at.z > -2.2f;
      ASSERT_FALSE(in_bed) << "frame " << frame << " at " << at.x << ", " << at.y << ", " << at.z;
      ASSERT_TRUE(Physics::Get(world).OverlapSphere(at, 0.1f).empty()) << "frame " << frame;
    }
  }
}

}  // namespace
}  // namespace ark
