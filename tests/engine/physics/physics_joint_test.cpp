#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/log.h"
#include "support/physics_test_scene.h"

namespace ark {
namespace {

using physics_test::Box;
using physics_test::ExpectNear;
using physics_test::Simulate;

// A kinematic hook at y = 5 with a chain of two 1 m links below it: the upper link hangs from
// the hook on a cone joint, the lower one from the upper link on a hinge about x.
class PhysicsJointTest : public ::testing::Test {
 protected:
  Rigidbody& Body(GameObject& object, bool kinematic = false) {
    auto& body = object.AddComponent<Rigidbody>();
    body.mass = 2;
    body.isKinematic = kinematic;
    return body;
  }
  void Hang(float lower, float upper) {
    hook_body = &Body(Box(world, "hook", {0, 5, 0}, {0.2f, 0.2f, 0.2f}), true);
    upper_link = &Box(world, "upper", {0, 4.5f, 0}, {0.2f, 1, 0.2f});
    Body(*upper_link);
    auto& cone = upper_link->AddComponent<ConeJoint>();
    cone.connectedBody = hook_body;
    cone.anchor = {0, 0.5f, 0};
    cone.axis = {0, 1, 0};
    cone.swingLimit = 25;
    lower_link = &Box(world, "lower", {0, 3.5f, 0}, {0.2f, 1, 0.2f});
    lower_body = &Body(*lower_link);
    hinge = &lower_link->AddComponent<HingeJoint>();
    hinge->connectedBody = upper_link->GetComponent<Rigidbody>();
    hinge->anchor = {0, 0.5f, 0};
    hinge->lowerLimit = lower;
    hinge->upperLimit = upper;
  }
  // How far the lower link has turned about x against the upper one [degrees].
  float HingeAngle() const {
    const Quat relative =
        glm::inverse(upper_link->transform().rotation()) * lower_link->transform().rotation();
    return glm::degrees(2 * std::atan2(relative.x, relative.w));
  }
  // How far the upper link leans from hanging straight down [degrees].
  float Swing() const {
    return glm::degrees(std::acos(std::clamp(upper_link->transform().up().y, -1.0f, 1.0f)));
  }

  World world;
  Rigidbody* hook_body = nullptr;
  GameObject* upper_link = nullptr;
  GameObject* lower_link = nullptr;
  Rigidbody* lower_body = nullptr;
  HingeJoint* hinge = nullptr;
};

struct HingeCase {
  const char* name;
  float lower, upper;
  float spin;  // angular velocity given to the lower link about x [rad/s]
  float reach_at_least, reach_at_most;
};

class PhysicsHingeLimitTest : public PhysicsJointTest,
                              public ::testing::WithParamInterface<HingeCase> {};

TEST_P(PhysicsHingeLimitTest, ChainHangsTogetherAndTurnsOnlyWithinItsLimits) {
  const HingeCase& c = GetParam();
  Hang(c.lower, c.upper);
  world.Step(0.02f);
  lower_body->SetAngularVelocity({c.spin, 0, 0});
  upper_link->GetComponent<Rigidbody>()->SetVelocity({0, 0, 3});
  float lowest = 0;
  float highest = 0;
  float widest_swing = 0;
  for (int i = 0; i < 150; ++i) {
    world.Step(0.02f);
    lowest = std::min(lowest, HingeAngle());
    highest = std::max(highest, HingeAngle());
    widest_swing = std::max(widest_swing, Swing());
    // The links keep meeting at their anchors, and the upper one at the hook.
    ExpectNear(upper_link->transform().TransformPoint({0, 0.5f, 0}), {0, 5, 0}, 0.05f);
    ExpectNear(lower_link->transform().TransformPoint({0, 0.5f, 0}),
               upper_link->transform().TransformPoint({0, -0.5f, 0}), 0.05f);
  }
  // Struck at speed, a limit gives a few degrees, as a soft stop does.
  EXPECT_GE(lowest, c.lower - 6) << c.name;
  EXPECT_LE(highest, c.upper + 6) << c.name;
  EXPECT_GE(c.spin > 0 ? highest : -lowest, c.reach_at_least) << c.name;
  EXPECT_LE(c.spin > 0 ? highest : -lowest, c.reach_at_most) << c.name;
  EXPECT_LE(widest_swing, 25 + 3);
  EXPECT_GT(widest_swing, 10);  // it did swing, up to its cone
  // It comes to hang straight down below the hook.
  Simulate(world, 12);
  EXPECT_NEAR(lower_link->transform().position().y, 3.5f, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, PhysicsHingeLimitTest,
    ::testing::Values(HingeCase{"either_way_forward", -30, 30, 12, 20, 36},
                      HingeCase{"either_way_back", -30, 30, -12, 20, 36},
                      HingeCase{"forward_only_pushed_forward", 0, 60, 12, 40, 66},
                      HingeCase{"forward_only_pushed_back", 0, 60, -12, -90, 6}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsJointTest, JointBetweenKinematicBodiesHoldsOnceOneIsMadeDynamic) {
  Hang(-30, 30);
  for (GameObject* link : {upper_link, lower_link})
    link->GetComponent<Rigidbody>()->SetKinematic(true);
  Simulate(world, 0.5f);
  ExpectNear(lower_link->transform().position(), {0, 3.5f, 0}, 1e-4f);
  for (GameObject* link : {upper_link, lower_link})
    link->GetComponent<Rigidbody>()->SetKinematic(false);
  Simulate(world, 1);
  EXPECT_NEAR(lower_link->transform().position().y, 3.5f, 0.1f);
}

TEST_F(PhysicsJointTest, JointToAMissingBodyLogsOnceAndHoldsNothing) {
  GameObject& link = Box(world, "link", {0, 10, 0}, {0.2f, 1, 0.2f});
  Body(link);
  LogCapture log;
  link.AddComponent<HingeJoint>();
  Simulate(world, 1);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(
      log.ContainsError("HingeJoint on 'link': connectedBody is not set; the joint holds nothing "
                        "until it is fixed."));
  EXPECT_LT(link.transform().position().y, 10 - 4.5f);  // free fall: 4.9 m in 1 s
}

TEST_F(PhysicsJointTest, BadLimitsAreLoggedOnceNamingTheFields) {
  Hang(40, 10);
  LogCapture log;
  Simulate(world, 0.2f);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.ContainsError("HingeJoint on 'lower': lowerLimit 40 is above upperLimit 10"));
  hinge->lowerLimit = -10;  // fixed: it takes hold from there
  Simulate(world, 3);
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_GT(lower_link->transform().position().y, 3);
}

TEST_F(PhysicsJointTest, DestroyedConnectedBodyLetsTheJointGo) {
  Hang(-30, 30);
  Simulate(world, 0.2f);
  LogCapture log;
  world.Destroy(*upper_link);
  Simulate(world, 1);
  // The lower link falls freely, and says once that its joint lost its other end.
  EXPECT_LT(lower_link->transform().position().y, 0);
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.ContainsError("HingeJoint on 'lower': connectedBody"));
}

}  // namespace
}  // namespace ark
