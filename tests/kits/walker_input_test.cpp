#include <gtest/gtest.h>

#include "platform/render.h"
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
    animal.AddComponent<WalkerController>().walkSpeed = 2;
    walker = animal.GetComponent<WalkerController>();
    steer = &animal.AddComponent<WalkerInput>();
  }
  // Where the animal went in `seconds`, from where it stood.
  Vec3 Travel(float seconds) {
    const Vec3 from = animal.transform().position();
    Simulate(world, seconds);
    return animal.transform().position() - from;
  }

  World world;
  GameObject& camera = world.CreateObject("Main Camera");
  GameObject& animal = world.CreateObject("Sheep");
  WalkerController* walker = nullptr;
  WalkerInput* steer = nullptr;
};

struct KeyCase {
  float camera_yaw;
  Key key;
  Vec3 expected;  // direction of travel
};

TEST_F(WalkerInputTest, KeysMoveRelativeToTheCameraYaw) {
  const KeyCase cases[] = {
      {0, Key::W, {0, 0, 1}},      {0, Key::A, {-1, 0, 0}},       {90, Key::W, {1, 0, 0}},
      {90, Key::Down, {-1, 0, 0}}, {180, Key::Right, {-1, 0, 0}},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE("yaw " + std::to_string(c.camera_yaw) + " key " + KeyName(c.key));
    camera.transform().SetEulerAngles({30, c.camera_yaw, 0});  // pitch does not matter
    world.input().Press(c.key);
    const Vec3 moved = Travel(1);
    world.input().Release(c.key);
    Simulate(world, 0.5f);
    ASSERT_GT(glm::length(moved), 1);
    EXPECT_GT(glm::dot(glm::normalize(moved), c.expected), 0.999f);
  }
}

TEST_F(WalkerInputTest, ShiftRunsAndDisablingStopsAtOnce) {
  world.input().Press(Key::W);
  world.input().Press(Key::LeftShift);
  Simulate(world, 1);
  EXPECT_FLOAT_EQ(walker->speed(), walker->runSpeed);
  steer->SetEnabled(false);
  EXPECT_FLOAT_EQ(walker->speed(), 0);
  EXPECT_LT(glm::length(Travel(1)), 1e-5f);
}

TEST_F(WalkerInputTest, CodeMoveSteersUntilChanged) {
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

  world.input().PointerDown(2, {100, 100});
  world.Step(0.02f);
  world.input().PointerMove(2, {300, 100});  // dragged past the rim: full push to the right
  world.Step(0.02f);
  EXPECT_EQ(stick.value(), Vec2(1, 0));
  EXPECT_EQ(stick.knob->anchoredPosition, Vec2(100, 0));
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
