// Animators driven by their parameters: doors, pulsing markers, models sliding in and out.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/animation.h"
#include "platform/log.h"
#include "platform/transform.h"
#include "platform/world.h"

namespace ark {
namespace {

// Sets parameters on an animator, steps a world at 0.05 s and reads how far the pose has moved
// between its off and on values. A full move takes half a second at normal pace, so 0.25 s lands
// half way, and most expected numbers follow from that. Make leaves `target` unset, in which case
// the animator moves its own object; only the door test points it at another. The rest covers what
// changes the pace, what holds the pose, and how unknown parameters are refused.
class AnimatorTest : public ::testing::Test {
 protected:
  Animator& Make(AnimatorMotion motion, Vec3 off, Vec3 on) {
    Animator& a = world.CreateObject("animated").AddComponent<Animator>();
    a.motion = motion;
    a.offValue = off;
    a.onValue = on;
    return a;
  }
  // Rounds to whole steps, so 0.25 s is 5 steps and 0.5 s is 10.
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / 0.05f + 0.5f); ++i) world.Step(0.05f);
  }
  World world;
};

TEST_F(AnimatorTest, DoorOpensAndClosesOverHalfASecond) {
  GameObject& door = world.CreateObject("door");
  Animator& a = Make(AnimatorMotion::Rotation, {0, 0, 0}, {0, 90, 0});
  a.target = &door;
  a.onParameter = "DoorOpen";
  Run(0.2f);
  // Nothing has set the parameter yet, and an unset one counts as false, so the door stays shut.
  EXPECT_NEAR(door.transform().localEulerAngles().y, 0, 1e-3f);
  a.SetBool("DoorOpen", true);
  Run(0.25f);
  EXPECT_NEAR(door.transform().localEulerAngles().y, 45, 0.5f);  // half way, eased
  Run(0.25f);
  EXPECT_NEAR(door.transform().localEulerAngles().y, 90, 1e-3f);
  Run(1.0f);
  // Another second changes nothing: the motion stops at its end and does not overshoot or start
  // over.
  EXPECT_NEAR(door.transform().localEulerAngles().y, 90, 1e-3f);
  a.SetBool("DoorOpen", false);
  Run(0.5f);
  EXPECT_NEAR(a.progress(), 0, 1e-5f);
  // 360 degrees is the same pose as 0, so the remainder is compared and either reading passes.
  EXPECT_NEAR(std::fmod(door.transform().localEulerAngles().y, 360.0f), 0, 1e-3f);
  world.Destroy(door);
  a.SetBool("DoorOpen", true);
  Run(0.5f);  // with its door gone, the animator moves nothing, least of all itself
  EXPECT_EQ(a.transform().localRotation(), kQuatIdentity);
}

TEST_F(AnimatorTest, ModelSlidesInAndOutOnItsTwoParameters) {
  Animator& a = Make(AnimatorMotion::Position, {-10, 0, 0}, {0, 0, 0});
  a.onParameter = "in";
  a.offParameter = "out";
  a.SetBool("in", true);
  a.SetBool("out", false);
  Run(0.5f);
  EXPECT_NEAR(a.transform().localPosition().x, 0, 1e-4f);
  // The two parameters are set one after the other with no step between, so the animator first
  // sees them when both have changed.
  a.SetBool("out", true);
  a.SetBool("in", false);
  Run(0.25f);
  EXPECT_NEAR(a.transform().localPosition().x, -5, 0.1f);
  Run(0.25f);
  EXPECT_NEAR(a.transform().localPosition().x, -10, 1e-4f);
}

TEST_F(AnimatorTest, MarkerPulsesWhileEnabledAndHoldsWhileDisabled) {
  Animator& a = Make(AnimatorMotion::Scale, {1, 1, 1}, {1.5f, 1.5f, 1.5f});
  a.pulse = true;
  Run(0.5f);
  EXPECT_NEAR(a.transform().localScale().x, 1.5f, 1e-4f);
  Run(0.25f);
  // The pulse turned round at 1.5, and 0.25 s is half of the way back to 1, which gives 1.25.
  EXPECT_NEAR(a.transform().localScale().x, 1.25f, 0.01f);  // on its way back
  a.SetEnabled(false);
  Run(1.0f);
  EXPECT_NEAR(a.transform().localScale().x, 1.25f, 0.01f);
  a.SetEnabled(true);
  Run(0.25f);
  // Enabling resumes from the held pose in the same direction: the 0.25 s left of the way back
  // ends at 1. A restart would read differently.
  EXPECT_NEAR(a.transform().localScale().x, 1.0f, 1e-4f);
}

TEST_F(AnimatorTest, SpeedParameterAndTimeScaleSetThePace) {
  Animator& a = Make(AnimatorMotion::Position, {0, 0, 0}, {0, 1, 0});
  a.pulse = true;
  a.speedParameter = "InputMagnitude";
  Run(0.5f);
  // The pace is multiplied by the parameter, which is 0 until set, so even a pulsing animator
  // stands still.
  EXPECT_EQ(a.progress(), 0.0f);  // standing still
  a.SetFloat("InputMagnitude", 2);
  Run(0.25f);
  // At a pace of 2 the half-second move is done in 0.25 s.
  EXPECT_NEAR(a.progress(), 1.0f, 1e-4f);
  world.time().SetTimeScale(0);
  Run(0.25f);
  // With time scale 0 the world is stepped but no time passes for the animator, or it would be on
  // its way back by now.
  EXPECT_NEAR(a.progress(), 1.0f, 1e-4f);
}

TEST_F(AnimatorTest, AtRestItPutsBackAPoseMovedByAnythingElse) {
  Animator& a = Make(AnimatorMotion::Rotation, {0, 0, 0}, {0, 90, 0});
  // No `onParameter` is given, so the animator goes to its on value by itself.
  Run(1.0f);  // open, and resting there
  a.transform().SetLocalEulerAngles({0, 10, 0});
  Run(0.05f);
  EXPECT_NEAR(a.transform().localEulerAngles().y, 90, 1e-3f);
}

TEST_F(AnimatorTest, ParameterIdsSetTheirParameterWithoutTheName) {
  Animator& a = Make(AnimatorMotion::Position, {0, 0, 0}, {0, 1, 0});
  a.pulse = true;
  a.speedParameter = "InputMagnitude";
  const int pace = a.ParameterId("InputMagnitude");
  a.SetFloat(pace, 2);
  EXPECT_EQ(a.GetFloat("InputMagnitude"), 2.0f);
  Run(0.25f);
  EXPECT_NEAR(a.progress(), 1.0f, 1e-4f);
  LogCapture log;
  // An unknown name gives -1 and an error. Setting through -1 must then do nothing, so a caller
  // may keep the id without testing it.
  EXPECT_EQ(a.ParameterId("Speed"), -1);
  EXPECT_TRUE(log.ContainsError("no parameter 'Speed'"));
  a.SetFloat(-1, 5);  // sets nothing
  EXPECT_EQ(a.GetFloat("Speed"), 0.0f);
}

TEST_F(AnimatorTest, UnknownParametersAreRefusedByName) {
  Animator& a = Make(AnimatorMotion::None, {}, {});
  // Declares "hit" by hand, since no motion or parameter field names it here.
  a.parameters = {"hit"};
  a.SetBool("hit", true);
  EXPECT_TRUE(a.GetBool("hit"));
  LogCapture log;
  a.SetBool("hti", true);
  EXPECT_TRUE(log.ContainsError("no parameter 'hti'"));
  // The refused call must not have created the parameter under its misspelt name.
  EXPECT_FALSE(a.GetBool("hti"));
  EXPECT_FALSE(a.HasParameter("hti"));
}

}  // namespace
}  // namespace ark
