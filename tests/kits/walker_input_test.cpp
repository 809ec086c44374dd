/*
 * Steers an animal over a flat floor by keys, by a move set from code and by dragging an on-screen
 * stick, and judges the result by where it went and which way it faces. Input goes in through the
 * world or the WalkerInput component, the world is stepped, and the WalkerController on the same
 * object does the walking. Keys stay down until released, so the phases of a test release them
 * before the next one begins.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render.h"
#include "platform/transform.h"
#include "platform/ui.h"
#include "platform/walker.h"
#include "platform/world.h"
#include "support/physics_test_scene.h"

namespace ark {
namespace {

using physics_test::Floor;
using physics_test::Simulate;

class WalkerInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Floor(world);
    camera.AddComponent<Camera>();
    // At 2 m/s a second covers about 2 m, so the minimums of 1 and 1.5 m below leave room for the
    // speed-up.
    animal.AddComponent<WalkerController>().walkSpeed = 2;
    walker = animal.GetComponent<WalkerController>();
    steer = &animal.AddComponent<WalkerInput>();
  }
  // Where the animal went in `seconds`, from where it stood.
  Vec3 Travel(float seconds) {
    // Taken before the simulation runs; the result is the net displacement, not the length of the
    // path.
    const Vec3 from = animal.transform().position();
    Simulate(world, seconds);
    return animal.transform().position() - from;
  }

  // The references below are made from the world, so it must be declared before them.
  World world;
  GameObject& camera = world.CreateObject("Main Camera");
  GameObject& animal = world.CreateObject("Sheep");
  WalkerController* walker = nullptr;
  WalkerInput* steer = nullptr;
};

// Degrees from +Z, positive toward +X and signed: facing (1, 0, 0) gives 90, and a left turn from
// the start reads as negative.
float Yaw(const GameObject& object) {
  const Vec3 f = object.transform().forward();
  return glm::degrees(std::atan2(f.x, f.z));
}

// The keys steer the animal itself, whatever the camera's yaw: W walks where it faces, A and
// D turn it at an even rate (a tap turns it a little), S brings it back toward the camera.
TEST_F(WalkerInputTest, KeysWalkWhereTheAnimalFacesAndTurnItEvenly) {
  // The animal starts out facing +Z, at right angles to the camera, so the direction it walks
  // tells which of the two it follows.
  camera.transform().SetEulerAngles({30, 90, 0});  // looking along +X; pitch does not matter
  world.input().Press(Key::W);
  const Vec3 ahead = Travel(1);
  world.input().Release(Key::W);
  // Lets the walk die out before the spot for the turning check is noted.
  Simulate(world, 0.5f);
  ASSERT_GT(glm::length(ahead), 1);
  EXPECT_GT(glm::normalize(ahead).z, 0.999f) << "along the animal's facing, not the camera's";

  const Vec3 from = animal.transform().position();
  world.input().Press(Key::A);
  Simulate(world, 0.1f);
  world.input().Release(Key::A);
  EXPECT_NEAR(Yaw(animal), -0.1f * steer->keyTurnRate, 3) << "a tap turns it a little";
  world.input().Press(Key::Right);
  Simulate(world, 1);
  world.input().Release(Key::Right);
  // The tap left it at -0.1 s worth of turning; one second the other way brings it to 0.9.
  EXPECT_NEAR(Yaw(animal), 0.9f * steer->keyTurnRate, 4);
  EXPECT_LT(glm::length(animal.transform().position() - from), 1e-3f) << "turning on the spot";

  world.input().Press(Key::Down);
  const Vec3 back = Travel(2);
  world.input().Release(Key::Down);
  // The camera looks along +X, so toward it is -X.
  EXPECT_LT(glm::normalize(back).x, -0.9f) << "toward the camera";
}

TEST_F(WalkerInputTest, ShiftRunsAndDisablingStopsAtOnce) {
  world.input().Press(Key::W);
  world.input().Press(Key::LeftShift);
  Simulate(world, 1);
  EXPECT_FLOAT_EQ(walker->speed(), walker->runSpeed);
  // Both keys are still held and no step runs before the speed is read, so the stop comes from
  // disabling alone.
  steer->SetEnabled(false);
  EXPECT_FLOAT_EQ(walker->speed(), 0);
  EXPECT_LT(glm::length(Travel(1)), 1e-5f);
}

TEST_F(WalkerInputTest, CodeMoveSteersUntilChanged) {
  // Set once and not repeated: the move has to last through all the steps of the second that
  // follows.
  steer->SetMove({1, 0});
  EXPECT_GT(Travel(1).x, 1.5f);
  steer->SetMove({0, 0});
  Simulate(world, 0.5f);
  EXPECT_LT(glm::length(Travel(1)), 1e-5f);
}

TEST_F(WalkerInputTest, OnScreenJoystickDragSteers) {
  GameObject& pad = world.CreateObject("Stick");
  auto& rect = pad.AddComponent<RectTransform>();
  rect.SetScreenRect({{0, 0}, {200, 200}});
  GameObject& knob = world.CreateObject("Knob", &pad.transform());
  auto& stick = pad.AddComponent<VirtualJoystick>();
  stick.knob = &knob.AddComponent<RectTransform>();

  world.input().PointerDown(1, {500, 500});  // outside the stick: ignored
  world.Step(0.02f);
  EXPECT_FALSE(stick.dragged());
  world.input().PointerUp(1, {500, 500});
  world.Step(0.02f);

  // Pressed at the stick's centre, so the value is still zero; the step lets the stick take the
  // press in before the drag.
  world.input().PointerDown(2, {100, 100});
  world.Step(0.02f);
  // 200 px from the centre with a radius of 100 px: the value is held at 1 and the knob at 100.
  world.input().PointerMove(2, {300, 100});  // dragged past the rim: full push to the right
  world.Step(0.02f);
  EXPECT_EQ(stick.value(), Vec2(1, 0));
  EXPECT_EQ(stick.knob->anchoredPosition, Vec2(100, 0));
  // The animal starts out facing +Z, yet the drift in z must stay near zero: it moves along the
  // stick's direction at once, not along an arc while it turns.
  const Vec3 moved = Travel(1);
  EXPECT_GT(moved.x, 1.5f);
  EXPECT_NEAR(moved.z, 0, 1e-4f);

  world.input().PointerUp(2, {300, 100});
  world.Step(0.02f);
  EXPECT_EQ(stick.value(), Vec2(0, 0));
  EXPECT_EQ(stick.knob->anchoredPosition, Vec2(0, 0));
}

}  // namespace
}  // namespace ark
