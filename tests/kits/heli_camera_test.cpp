#include <gtest/gtest.h>

#include "platform/game_object.h"
#include "platform/helicopter.h"
#include "platform/transform.h"
#include "platform/world.h"

namespace ark {
namespace {

constexpr float kFrame = 1.0f / 60;

class HeliCameraTest : public ::testing::Test {
 protected:
  HeliCameraTest() {
    camera.transform().SetPosition({50, 50, 50});
    follow.Target = &target;
  }

  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) world.Step(kFrame);
  }

  // Where the camera should settle for the target's current pose.
  Vec3 FollowPlace(float heading) const {
    return target.transform().position() + EulerToQuat({0, heading, 0}) * follow.offset;
  }

  float LookError() const {
    const Vec3 to_target =
        glm::normalize(target.transform().position() + Vec3(0, follow.lookHeight, 0) -
                       camera.transform().position());
    return 1 - glm::dot(camera.transform().forward(), to_target);
  }

  World world;
  GameObject& target = world.CreateObject("Helicopter");
  GameObject& camera = world.CreateObject("HeliCam");
  HelicopterCamera& follow = camera.AddComponent<HelicopterCamera>();
};

TEST_F(HeliCameraTest, EasesBehindItsTargetAndKeepsFollowingItsMovesAndTurns) {
  const Vec3 start = camera.transform().position();
  world.Step(kFrame);
  const Vec3 after_one = camera.transform().position();
  // Smooth: one frame closes part of the gap, not all of it.
  EXPECT_LT(glm::length(after_one - FollowPlace(0)), glm::length(start - FollowPlace(0)));
  EXPECT_GT(glm::length(after_one - FollowPlace(0)), 10);

  Run(3);
  EXPECT_LT(glm::length(camera.transform().position() - FollowPlace(0)), 0.1f);
  EXPECT_LT(LookError(), 1e-3f);

  // Flown away and turned; a tilt of the body does not swing the view.
  target.transform().SetPositionAndRotation({100, 20, -40}, EulerToQuat({15, 90, -10}));
  Run(3);
  EXPECT_LT(glm::length(camera.transform().position() - FollowPlace(90)), 0.1f);
  EXPECT_LT(LookError(), 1e-3f);
}

// A level starts paused under its briefing with the camera put on the helicopter itself: it
// still settles behind it rather than staying inside the body.
TEST_F(HeliCameraTest, SettlesBehindItsTargetWhileTheGameIsPaused) {
  camera.transform().SetPosition(target.transform().position());
  world.time().SetTimeScale(0);
  Run(3);
  EXPECT_LT(glm::length(camera.transform().position() - FollowPlace(0)), 0.1f);
}

TEST_F(HeliCameraTest, SnapJumpsAtOnceAndAMissingTargetLeavesTheCameraWhereItIs) {
  follow.SnapToTarget();
  EXPECT_LT(glm::length(camera.transform().position() - FollowPlace(0)), 1e-4f);
  EXPECT_LT(LookError(), 1e-4f);

  const Vec3 place = camera.transform().position();
  world.Destroy(target);
  Run(1);
  EXPECT_FALSE(follow.Target);
  EXPECT_EQ(camera.transform().position(), place);
}

}  // namespace
}  // namespace ark
