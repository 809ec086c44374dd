/*
 * Flies a physics-driven helicopter through its controller and checks the resulting motion. Each
 * test builds a scene, feeds input by key, gamepad or SetInput, advances fixed steps and then
 * reads position, velocity and the controller's own state. Altitude hold runs through most of
 * them: with no lift asked for, the craft must keep its height whatever else it does.
 * Parameterised suites repeat one scenario over masses, keys and starting places.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "heli_test_scene.h"
#include "platform/log.h"
#include "platform/transform.h"

namespace ark {
namespace {

using heli_test::BodyOf;
using heli_test::Floor;
using heli_test::Helicopter;
using heli_test::kStep;
using heli_test::Simulate;

// Degrees from +Z toward +X, between -180 and 180. Only the forward vector's horizontal part
// counts, so pitching the nose does not change it.
float Heading(const Transform& t) {
  const Vec3 f = t.forward();
  return glm::degrees(std::atan2(f.x, f.z));
}

float HorizontalSpeed(Rigidbody& body) {
  const Vec3 v = body.velocity();
  return std::hypot(v.x, v.z);
}

// Largest distance from the hold altitude over `seconds`, checking every step.
float WorstAltitudeError(World& world, HelicopterController& heli, float seconds) {
  // Compares with the controller's current hold altitude after each step, so a brief dip counts
  // even if the height has recovered by the end.
  float worst = 0;
  for (int i = 0; i < static_cast<int>(seconds / kStep); ++i) {
    world.Step(kStep);
    worst = std::max(worst, std::abs(heli.transform().position().y - heli.holdAltitude()));
  }
  return worst;
}

struct HoverCase {
  const char* name;
  float mass;
  FlightInput while_hovering;  // manoeuvres during the hold must not cost height
};

class HeliHoverTest : public ::testing::TestWithParam<HoverCase> {};

TEST_P(HeliHoverTest, ClimbsWhileLiftIsHeldThenHoldsTheAltitudeWhereTheClimbStops) {
  World world;
  Floor(world);
  HelicopterController& heli = Helicopter(world, {0, 5, 0}, GetParam().mass);
  world.input().Press(Key::Space);
  Simulate(world, 3);
  EXPECT_GT(heli.transform().position().y, 15);
  // Three seconds is enough to reach the steady climb, which the speed limit rather than the mass
  // decides.
  EXPECT_NEAR(BodyOf(heli).velocity().y, heli.maxClimbSpeed, 0.3f);

  world.input().Release(Key::Space);
  const float released_at = heli.transform().position().y;
  const FlightInput& m = GetParam().while_hovering;
  // The manoeuvre starts with the release, so the braking of the climb is tested while the craft
  // is also turning or moving. The plain cases pass zeros.
  heli.SetInput(m.lift, m.yaw, m.pitch, m.roll);
  Simulate(world, 0.1f);
  const float hold = heli.holdAltitude();
  EXPECT_GT(hold, released_at);  // it brakes ahead, not by falling back
  EXPECT_LT(hold, released_at + 2.5f);
  // The climb comes to rest at the hold altitude without overshooting it...
  float highest = 0;
  for (int i = 0; i < 100; ++i) {
    world.Step(kStep);
    highest = std::max(highest, heli.transform().position().y);
  }
  EXPECT_LT(highest, hold + 0.1f);
  // ... and stays there.
  EXPECT_LT(WorstAltitudeError(world, heli, 5), 0.5f);
  // The hold altitude itself must not move: one that drifted along with the craft would pass the
  // error check above while losing height.
  EXPECT_FLOAT_EQ(heli.holdAltitude(), hold);
  EXPECT_LT(std::abs(BodyOf(heli).velocity().y), 0.1f);
  EXPECT_FALSE(heli.isGrounded());
}

// The same bounds apply from mass 300 to 5000, so lift has to scale with the body's mass.
INSTANTIATE_TEST_SUITE_P(Cases, HeliHoverTest,
                         ::testing::Values(HoverCase{"Light", 300, {}},
                                           HoverCase{"Heavy", 5000, {}},
                                           HoverCase{"TurningAndFlyingForward", 1200, {0, 1, 1, 0}},
                                           HoverCase{"Strafing", 1200, {0, 0, 0, -1}}),
                         [](const auto& info) { return std::string(info.param.name); });

class HeliControllerTest : public ::testing::Test {
 protected:
  World world;
};

TEST_F(HeliControllerTest, HoversWhereItIsPutWithoutInput) {
  Floor(world);
  HelicopterController& heli = Helicopter(world, {0, 10, 0});
  Simulate(world, 1);
  EXPECT_NEAR(heli.transform().position().y, 10, 0.1f);

  // Code places it elsewhere (a level start): that becomes the altitude to hold.
  heli.transform().SetPosition({30, 40, 0});
  // Without taking over the new place it would fly back toward the old hold altitude of 10.
  Simulate(world, 5);
  EXPECT_NEAR(heli.transform().position().y, 40, 0.5f);
  EXPECT_NEAR(heli.transform().position().x, 30, 0.5f);
}

TEST_F(HeliControllerTest, DescendsLandsGentlySitsStillAndTakesOffAgain) {
  Floor(world, 2);  // a raised pad: the ground is found by ray, not assumed at zero
  HelicopterController& heli = Helicopter(world, {0, 12, 0});
  Rigidbody& body = BodyOf(heli);
  world.input().Press(Key::Q);
  float touchdown_speed = 0;
  // The step limit ends the loop if it never lands. The speed is read before each step, so the
  // last value is the one it had going into the touchdown, before contact changed it.
  for (int i = 0; i < 600 && !heli.isGrounded(); ++i) {
    touchdown_speed = body.velocity().y;
    world.Step(kStep);
  }
  ASSERT_TRUE(heli.isGrounded());
  EXPECT_GT(touchdown_speed, -1.0f);
  Simulate(world, 1);  // still asking to go down: it stays put
  world.input().Release(Key::Q);
  Simulate(world, 3);
  EXPECT_TRUE(heli.isGrounded());
  EXPECT_TRUE(heli.isIdling());
  EXPECT_LT(glm::length(body.velocity()), 0.05f);
  // The pad's surface is at 2 and the body's centre rests 0.5 above it.
  EXPECT_NEAR(heli.transform().position().y, 2.5f, 0.05f);

  world.input().Press(Key::E);
  Simulate(world, 1.5f);
  EXPECT_FALSE(heli.isGrounded());
  EXPECT_GT(heli.transform().position().y, 4);
}

TEST_F(HeliControllerTest, CarriedCageRightUnderTheGearIsNotTakenForGround) {
  Floor(world);
  HelicopterController& heli = Helicopter(world, {0, 10, 0});
  GameObject& cage = world.CreateObject("Cage", &heli.transform());
  // The default unit box reaches half a unit up, so its top is at -0.5, the same distance below
  // the centre at which the craft rests when landed. The ground check has to skip colliders
  // carried by the craft itself.
  cage.transform().SetLocalPosition({0, -1, 0});  // its top touches the gear
  cage.AddComponent<BoxCollider>();
  Simulate(world, 3);
  EXPECT_FALSE(heli.isGrounded());
  EXPECT_NEAR(heli.transform().position().y, 10, 0.5f);
}

struct YawCase {
  const char* name;
  Key key;
  float sign;
};

class HeliYawTest : public ::testing::TestWithParam<YawCase> {};

TEST_P(HeliYawTest, YawKeyTurnsItAtTheYawRateAndReleaseStopsTheTurn) {
  World world;
  Floor(world);
  HelicopterController& heli = Helicopter(world, {0, 10, 0});
  world.input().Press(GetParam().key);
  Simulate(world, 1);
  const float turned = Heading(heli.transform());
  // After one second the heading in degrees roughly equals the rate; the margin of 10 allows for
  // the turn building up. Heading wraps at 180, so this comparison needs a maxYawRate well below
  // that.
  EXPECT_NEAR(turned, GetParam().sign * heli.maxYawRate, 10);
  world.input().Release(GetParam().key);
  Simulate(world, 1);
  // Up to 3 degrees may pass while the turn is braked.
  EXPECT_NEAR(Heading(heli.transform()), turned, 3);
  EXPECT_NEAR(heli.transform().position().y, 10, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Keys, HeliYawTest,
                         ::testing::Values(YawCase{"D_TurnsRight", Key::D, 1},
                                           YawCase{"A_TurnsLeft", Key::A, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

struct MoveCase {
  const char* name;
  Key key;
  Vec3 local_direction;  // where it should fly, in its heading frame
};

class HeliMoveTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(HeliMoveTest, FliesAlongItsHeadingTiltedIntoTheMoveAndSlowsWhenReleased) {
  World world;
  Floor(world);
  HelicopterController& heli = Helicopter(world, {0, 10, 0});
  heli.transform().SetEulerAngles({0, 90, 0});  // facing +X
  Simulate(world, 0.1f);
  const Vec3 start = heli.transform().position();
  // The direction is given relative to the craft. At a yaw of 90, forward becomes +X and right
  // becomes -Z.
  const Vec3 expected = EulerToQuat({0, 90, 0}) * GetParam().local_direction;
  world.input().Press(GetParam().key);
  Simulate(world, 3);
  const Vec3 moved = heli.transform().position() - start;
  EXPECT_GT(glm::dot(moved, expected), 10);
  // What remains after removing the part along the expected direction is sideways drift and height
  // change together.
  EXPECT_LT(glm::length(moved - expected * glm::dot(moved, expected)), 1);
  // The side it moves toward dips: nose down forward, right side down to the right.
  const Vec3 leading = heli.transform().rotation() * GetParam().local_direction;
  // A drop of 0.2 on a unit vector is a tilt of about 11.5 degrees toward the move.
  EXPECT_LT(leading.y, -0.2f);
  EXPECT_LE(HorizontalSpeed(BodyOf(heli)), heli.maxSpeed + 0.1f);

  world.input().Release(GetParam().key);
  Simulate(world, 4);
  EXPECT_LT(HorizontalSpeed(BodyOf(heli)), 1);
  EXPECT_GT(heli.transform().up().y, 0.99f);  // levelled out
  EXPECT_NEAR(heli.transform().position().y, 10, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Keys, HeliMoveTest,
                         ::testing::Values(MoveCase{"W_Forward", Key::W, {0, 0, 1}},
                                           MoveCase{"S_Back", Key::S, {0, 0, -1}},
                                           MoveCase{"Right_Strafe", Key::Right, {1, 0, 0}},
                                           MoveCase{"Left_Strafe", Key::Left, {-1, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FreezeCase {
  const char* name;
  float start_height;
  bool grounded;
};

class HeliDisabledTest : public ::testing::TestWithParam<FreezeCase> {};

TEST_P(HeliDisabledTest, DisabledIgnoresInputHoldsItsPlaceAndResumesWhenEnabled) {
  World world;
  Floor(world);
  HelicopterController& heli = Helicopter(world, {0, GetParam().start_height, 0});
  Simulate(world, 1);
  const Vec3 held = heli.transform().position();
  // Keys and code input are all applied while it is disabled, so any one of them getting through
  // would move it.
  heli.SetEnabled(false);
  world.input().Press(Key::Space);
  world.input().Press(Key::W);
  world.input().Press(Key::D);
  heli.SetInput(1, 1, 1, 1);
  Simulate(world, 2);
  EXPECT_LT(glm::length(heli.transform().position() - held), 1e-3f);
  EXPECT_TRUE(BodyOf(heli).isKinematic);

  // Input is cleared before enabling, so that what follows shows only whether it resumes holding
  // its place.
  world.input().Release(Key::Space);
  world.input().Release(Key::W);
  world.input().Release(Key::D);
  heli.SetInput(0, 0, 0, 0);
  heli.SetEnabled(true);
  EXPECT_FALSE(BodyOf(heli).isKinematic);  // a dynamic body again
  Simulate(world, 3);
  EXPECT_NEAR(heli.transform().position().y, held.y, 0.5f);
  EXPECT_EQ(heli.isGrounded(), GetParam().grounded);
}

// 0.5 is the resting height on a floor at zero, so the second case starts already landed and must
// still count as grounded afterwards.
INSTANTIATE_TEST_SUITE_P(Places, HeliDisabledTest,
                         ::testing::Values(FreezeCase{"InTheAir", 10, false},
                                           FreezeCase{"Landed", 0.5f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeliControllerTest, EngineOffDropsItAndIgnoresLiftUntilRestarted) {
  Floor(world);
  HelicopterController& heli = Helicopter(world, {0, 8, 0});
  heli.StopEngine();
  // Held through the fall and the restart: it does nothing while the engine is off and lifts the
  // craft as soon as the engine runs again.
  world.input().Press(Key::Space);
  Simulate(world, 3);
  EXPECT_TRUE(heli.isGrounded());
  // Standing on the ground is not enough for idling; in the landing test, with the engine on, the
  // same state does idle.
  EXPECT_FALSE(heli.isIdling());
  heli.StartEngine();
  Simulate(world, 1.5f);
  EXPECT_GT(heli.transform().position().y, 2);
}

struct KeyCase {
  Key key;
  // A pointer to the FlightInput member the key should drive, so one loop can check every axis.
  float FlightInput::*axis;
  float value;
};

TEST_F(HeliControllerTest, EachFlightKeyDrivesItsAxis) {
  HelicopterController& heli = Helicopter(world, {0, 10, 0});
  const KeyCase cases[] = {
      {Key::Space, &FlightInput::lift, 1},      {Key::E, &FlightInput::lift, 1},
      {Key::LeftShift, &FlightInput::lift, -1}, {Key::Q, &FlightInput::lift, -1},
      {Key::D, &FlightInput::yaw, 1},           {Key::A, &FlightInput::yaw, -1},
      {Key::W, &FlightInput::pitch, 1},         {Key::Up, &FlightInput::pitch, 1},
      {Key::S, &FlightInput::pitch, -1},        {Key::Down, &FlightInput::pitch, -1},
      {Key::Right, &FlightInput::roll, 1},      {Key::Left, &FlightInput::roll, -1},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(KeyName(c.key));
    world.input().Press(c.key);
    Simulate(world, 0.04f);
    const FlightInput in = heli.currentInput();
    EXPECT_FLOAT_EQ(in.*c.axis, c.value);
    // With the expected axis at full value, a sum of 1 proves that the other three are zero. It
    // also shows that the previous key's release took effect.
    EXPECT_FLOAT_EQ(std::abs(in.lift) + std::abs(in.yaw) + std::abs(in.pitch) + std::abs(in.roll),
                    1);
    world.input().Release(c.key);
  }
}

TEST_F(HeliControllerTest, GamepadSticksFlyItBeyondTheirDeadZone) {
  HelicopterController& heli = Helicopter(world, {0, 10, 0});
  Input& pad = world.input();
  pad.SetGamepadAxis(GamepadAxis::RightY, 0.8f);
  pad.SetGamepadAxis(GamepadAxis::LeftX, -0.5f);
  pad.SetGamepadAxis(GamepadAxis::LeftY, 0.1f);  // resting thumb: ignored
  Simulate(world, 0.1f);
  // The stick values are already set, but they must not count until a pad is connected.
  EXPECT_FLOAT_EQ(heli.currentInput().lift, 0);  // no pad connected
  pad.SetGamepadConnected(true);
  Simulate(world, 0.1f);
  EXPECT_FLOAT_EQ(heli.currentInput().lift, 0.8f);
  EXPECT_FLOAT_EQ(heli.currentInput().roll, -0.5f);
  // 0.1 falls inside the dead zone and reads as exactly zero, while 0.8 and -0.5 outside it pass
  // through without rescaling.
  EXPECT_FLOAT_EQ(heli.currentInput().pitch, 0);
  // Keys and stick add up, clamped.
  pad.Press(Key::Space);
  Simulate(world, 0.1f);
  // 0.8 from the stick plus 1 from the key would be 1.8; the sum is limited to 1.
  EXPECT_FLOAT_EQ(heli.currentInput().lift, 1);
}

TEST_F(HeliControllerTest, CodeInputIsClampedAndRefusesNonFiniteValues) {
  HelicopterController& heli = Helicopter(world, {0, 10, 0});
  heli.keyboardInput = false;
  world.input().Press(Key::Q);  // not read
  // 5 becomes 1 and -3 becomes -1, while 0.5 is within range and stays. Were Q still read, it
  // would pull lift down from 1.
  heli.SetInput(5, -3, 0.5f, 0);
  Simulate(world, 0.1f);
  EXPECT_FLOAT_EQ(heli.currentInput().lift, 1);
  EXPECT_FLOAT_EQ(heli.currentInput().yaw, -1);
  EXPECT_FLOAT_EQ(heli.currentInput().pitch, 0.5f);

  LogCapture log;
  heli.SetInput(std::numeric_limits<float>::quiet_NaN(), 0, 0, 0);
  Simulate(world, 0.1f);
  EXPECT_TRUE(log.ContainsError("non-finite input"));
  // The refused call leaves the earlier lift of 1 in place rather than resetting it to zero.
  EXPECT_FLOAT_EQ(heli.currentInput().lift, 1);
}

TEST_F(HeliControllerTest, TuningOutsideItsLimitsFallsBackToDefaultsWithAnError) {
  Floor(world);
  LogCapture log;
  GameObject& object = world.CreateObject("Helicopter");
  // Kept inactive while the components are added and tuned, so the bad values are in place when
  // activation checks them.
  object.SetActive(false);
  object.transform().SetPosition({0, 10, 0});
  object.AddComponent<BoxCollider>();
  object.AddComponent<Rigidbody>().mass = 1000;
  auto& heli = object.AddComponent<HelicopterController>();
  heli.hoverStiffness = -4;
  heli.maxTilt = std::numeric_limits<float>::infinity();
  object.SetActive(true);
  EXPECT_TRUE(log.ContainsError("'hoverStiffness'"));
  EXPECT_TRUE(log.ContainsError("'maxTilt'"));
  // Compared with a freshly constructed controller, so a change of the default needs no edit here.
  EXPECT_FLOAT_EQ(heli.hoverStiffness, HelicopterController{}.hoverStiffness);
  // The defaults must also be in use, not just stored: the craft still holds its height.
  Simulate(world, 3);
  EXPECT_NEAR(heli.transform().position().y, 10, 0.5f);
}

}  // namespace
}  // namespace ark
