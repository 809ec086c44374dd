/*
 * Drives a helicopter through its on-screen flight buttons and reads the result back from
 * currentInput(). The fixture builds a headless world with a floor, a canvas and a control panel
 * linked to the helicopter. A test holds a button, directly or by a pointer press at its place on
 * screen, then steps the world before it looks at an axis or at the height reached.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "heli_test_scene.h"
#include "platform/button.h"
#include "platform/transform.h"
#include "platform/ui.h"
#include "platform/window.h"

namespace ark {
namespace {

using heli_test::Helicopter;
using heli_test::kStep;
using heli_test::Simulate;

class HeliFlightControlsTest : public ::testing::Test {
 protected:
  HeliFlightControlsTest() {
    world.AddSystem(CreateRenderer(world, {.headless = true, .width = 1920, .height = 1080}));
    heli_test::Floor(world);
    canvas.AddComponent<Canvas>();
    // Anchors at opposite corners with a zero sizeDelta stretch the panel over the whole canvas,
    // so the default layout has the full screen to place its buttons in.
    auto& rect = panel.AddComponent<RectTransform>();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
    controls.helicopter = &heli;
    // With the keyboard out of the way, the axis values the tests read come from the buttons.
    heli.keyboardInput = false;
    controls.CreateDefaultLayout();
  }

  // Members are initialised in this order: the world must exist before the objects made in it, and
  // the canvas before the panel that becomes its child. All are ready when the constructor body
  // runs.
  World world;
  HelicopterController& heli = Helicopter(world, {0, 10, 0});
  GameObject& canvas = world.CreateObject("Canvas");
  GameObject& panel = world.CreateObject("HeliControl", &canvas.transform());
  FlightControls& controls = panel.AddComponent<FlightControls>();
};

// One button with the axis it drives; member pointers let a single test body serve all the cases.
struct ButtonCase {
  const char* name;
  Handle<Button> FlightControls::*button;
  float FlightInput::*axis;
  float value;
};

class HeliFlightButtonTest : public HeliFlightControlsTest,
                             public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(HeliFlightButtonTest, HeldButtonDrivesItsAxisOnlyWhileHeld) {
  Button& button = *(controls.*GetParam().button);
  button.BeginHold();
  Simulate(world, 0.1f);
  const FlightInput held = heli.currentInput();
  EXPECT_FLOAT_EQ(held.*GetParam().axis, GetParam().value);
  // The four axes add up to the button's own value only if the other three cancel out or stay at
  // zero: YawLeft must give 0 - 1 + 0 + 0 = -1.
  EXPECT_FLOAT_EQ(held.lift + held.yaw + held.pitch + held.roll, GetParam().value);
  button.EndHold();
  Simulate(world, 0.1f);
  EXPECT_FLOAT_EQ(heli.currentInput().*GetParam().axis, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, HeliFlightButtonTest,
    ::testing::Values(ButtonCase{"LiftUp", &FlightControls::liftUp, &FlightInput::lift, 1},
                      ButtonCase{"LiftDown", &FlightControls::liftDown, &FlightInput::lift, -1},
                      ButtonCase{"YawLeft", &FlightControls::yawLeft, &FlightInput::yaw, -1},
                      ButtonCase{"YawRight", &FlightControls::yawRight, &FlightInput::yaw, 1},
                      ButtonCase{"Forward", &FlightControls::forward, &FlightInput::pitch, 1},
                      ButtonCase{"Back", &FlightControls::back, &FlightInput::pitch, -1},
                      ButtonCase{"Left", &FlightControls::left, &FlightInput::roll, -1},
                      ButtonCase{"Right", &FlightControls::right, &FlightInput::roll, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeliFlightControlsTest, FingerOnTheLiftButtonClimbsAndSwitchingTheControlsOffLetsGo) {
  world.Step(kStep);  // lays the widgets out
  const Rect& place = controls.liftUp->gameObject().GetComponent<RectTransform>()->screenRect();
  ASSERT_GT(place.size().x, 0);
  world.input().PointerDown(1, place.center());
  Simulate(world, 2);
  // The helicopter starts at height 10, so two seconds (100 steps of 0.02 s) must lift it by more
  // than 4 m.
  EXPECT_GT(heli.transform().position().y, 14);

  // The pointer is still down here, so the lift can fall to 0 only because the panel was switched
  // off.
  panel.SetActive(false);  // the HUD switches to another way of playing
  Simulate(world, 0.1f);
  EXPECT_FLOAT_EQ(heli.currentInput().lift, 0);
}

TEST_F(HeliFlightControlsTest, WithoutAHelicopterSetItFeedsTheLiveOneInTheWorld) {
  // Drops the link the fixture made, so the yaw can arrive only if the controls find the
  // helicopter themselves.
  controls.helicopter = nullptr;
  controls.yawRight->BeginHold();
  Simulate(world, 0.1f);
  EXPECT_FLOAT_EQ(heli.currentInput().yaw, 1);
}

}  // namespace
}  // namespace ark
