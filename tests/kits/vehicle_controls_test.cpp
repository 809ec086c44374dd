/*
 * Checks how on-screen driving controls turn buttons, a wheel, tilt, a stick and keys into
 * steering and throttle, and how these reach a car. The fixture builds a complete set of controls,
 * and the tests then hold its buttons or feed events to the world's input. Some read the resulting
 * DriveInput directly, while others run the world and look at the car's speed and applied input.
 * The chosen scheme is shared through PlayerPrefs, so controls made later start with what was
 * stored before. A new set is stepped once before its scheme is looked at or changed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/button.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/transform.h"
#include "platform/ui.h"
#include "vehicle_test_scene.h"

namespace ark {
namespace {

using vehicle_test::VehicleTest;

class VehicleControlsTest : public VehicleTest {
 protected:
  // Builds a fresh set of controls at each call, so one test can hold two. The object stays
  // inactive until its panels and widgets are assigned, so it does not start up half wired.
  DrivingControls& Controls() {
    GameObject& hud = world.CreateObject("controls");
    hud.SetActive(false);
    auto& controls = hud.AddComponent<DrivingControls>();
    // One panel for each scheme, 0 to 3, in that order: the index of the panel shown is the number
    // of the scheme.
    for (int i = 0; i < 4; ++i) {
      GameObject& panel = world.CreateObject("panel " + std::to_string(i), &hud.transform());
      controls.panels.emplace_back(panel);
    }
    controls.gasButton = Widget<Button>(hud, "gas");
    controls.leftButton = Widget<Button>(hud, "left");
    controls.rightButton = Widget<Button>(hud, "right");
    controls.steeringWheel = Widget<RectTransform>(hud, "wheel");
    // The rectangle is given by its corners, which puts the wheel's centre at (100, 100). The
    // stick's below is centred at (500, 100) and reaches 100 to each side. The pointer positions
    // in the steering test depend on both.
    controls.steeringWheel->SetScreenRect({{0, 0}, {200, 200}});
    controls.joystick = Widget<RectTransform>(hud, "stick");
    controls.joystick->SetScreenRect({{400, 0}, {600, 200}});
    hud.SetActive(true);
    return controls;
  }
  template <class T>
  T& Widget(GameObject& hud, const char* name) {
    return world.CreateObject(name, &hud.transform()).AddComponent<T>();
  }
  std::vector<bool> Shown(const DrivingControls& controls) {
    std::vector<bool> shown;
    for (const auto& panel : controls.panels) shown.push_back(panel->activeSelf());
    return shown;
  }
};

TEST_F(VehicleControlsTest, SchemeIsReadWhenStartingAndStoredWhenChanged) {
  DrivingControls& absent = Controls();
  world.Step(0.02f);
  EXPECT_EQ(absent.scheme(), 1);
  EXPECT_EQ(Shown(absent), (std::vector<bool>{false, true, false, false}));

  // The first set has already started with scheme 1, so the stored value is tested on a second
  // one, which picks it up at its first step.
  PlayerPrefs::SetInt("Controls", 3);
  DrivingControls& stored = Controls();
  world.Step(0.02f);
  EXPECT_EQ(stored.scheme(), 3);
  EXPECT_EQ(Shown(stored), (std::vector<bool>{false, false, false, true}));

  stored.SetScheme(2);
  EXPECT_EQ(PlayerPrefs::GetInt("Controls", -1), 2);
  EXPECT_EQ(Shown(stored), (std::vector<bool>{false, false, true, false}));

  LogCapture log;
  // Schemes end at 3, so 4 is refused as a whole: both the current scheme and the stored value
  // stay at 2.
  stored.SetScheme(4);
  EXPECT_EQ(stored.scheme(), 2);
  EXPECT_EQ(PlayerPrefs::GetInt("Controls", -1), 2);
}

TEST_F(VehicleControlsTest, EachSchemeSteersItsOwnWay) {
  DrivingControls& controls = Controls();
  world.Step(0.02f);
  Input& in = world.input();

  controls.SetScheme(0);
  controls.rightButton->BeginHold();
  EXPECT_FLOAT_EQ(controls.Read().steer, 1);
  // Let go before the next scheme is chosen, so that a held button cannot add to its steering.
  controls.rightButton->EndHold();

  controls.SetScheme(1);  // a quarter turn clockwise round the wheel's centre
  // The pointer goes from 80 above the wheel's centre to 80 right of it, 90 degrees clockwise.
  // Steering is that angle as a share of wheelLockAngle, positive to the right.
  in.PointerDown(1, {100, 180});
  in.PointerMove(1, {180, 100});
  EXPECT_NEAR(controls.Read().steer, 90 / controls.wheelLockAngle, 1e-3);
  in.PointerUp(1, {180, 100});
  in.EndFrame();

  controls.SetScheme(2);
  in.SetAcceleration({-0.2f, 0, -0.98f});
  EXPECT_NEAR(controls.Read().steer, -0.2f * controls.tiltSensitivity, 1e-4);

  controls.SetScheme(3);  // stick pushed up and to the right
  in.PointerDown(2, {500, 100});
  // From the stick's centre the pointer moves 50 right and 80 up. Over a reach of 100 that gives
  // steer 0.5 and throttle 0.8, and pushing up must leave the brake at 0.
  in.PointerMove(2, {550, 180});
  const DriveInput stick = controls.Read();
  EXPECT_NEAR(stick.steer, 0.5f, 1e-4);
  EXPECT_NEAR(stick.throttle, 0.8f, 1e-4);
  EXPECT_EQ(stick.brake, 0);
}

TEST_F(VehicleControlsTest, GasButtonDrivesTheCar) {
  Floor();
  CarController& car = Truck();
  DrivingControls& controls = Controls();
  controls.car = car;
  Run(1);
  controls.gasButton->BeginHold();
  Run(2);
  EXPECT_GT(car.speedKmh(), 15);
  controls.gasButton->EndHold();
  Run(0.04f);  // the controls feed the car in the frame, the car reads it at the next step
  EXPECT_EQ(car.appliedInput().throttle, 0);
}

// The keys reach the car through the controls alone: they light the pedal they press and turn
// the wheel with the front wheels; switched off (the player walks), the car lets go.
TEST_F(VehicleControlsTest, KeysDriveThroughTheControlsAndShowOnThem) {
  Floor();
  CarController& car = Truck();
  DrivingControls& controls = Controls();
  controls.car = car;
  Run(1);
  world.input().Press(Key::W);
  world.input().Press(Key::D);
  Run(1);
  EXPECT_GT(car.speedKmh(), 5);
  EXPECT_TRUE(controls.gasButton->keyHeld);
  EXPECT_FALSE(controls.gasButton->isPressed()) << "a key is not a touch";
  const float wheel =
      std::remainder(controls.steeringWheel->transform().localEulerAngles().z, 360.0f);
  EXPECT_LT(wheel, -10) << "turned right (clockwise)";

  // W and D are still held down at this point. The car's input must fall to zero because the
  // controls are off, not because the keys were released.
  controls.gameObject().SetActive(false);
  Run(0.1f);
  EXPECT_EQ(car.appliedInput().throttle, 0);
  EXPECT_EQ(car.appliedInput().steer, 0);
  const float speed = car.speedKmh();
  Run(1);
  EXPECT_LT(car.speedKmh(), speed) << "the held keys no longer drive it";
}

TEST_F(VehicleControlsTest, WithoutACarTheGasButtonDrivesThePlayersActiveCar) {
  Floor();
  CarController& traffic = Truck({-20, 0.8f, 0});  // untagged: not the player's
  CarController& parked = Truck({20, 0.8f, 0});
  parked.gameObject().SetTag("Player");
  parked.SetEnabled(false);
  CarController& player = Truck({0, 0.8f, 30});
  player.gameObject().SetTag("Player");
  // No car is assigned here, so the controls have to find one. Of the three trucks one lacks the
  // Player tag and one is tagged but disabled, which leaves a single match.
  DrivingControls& controls = Controls();
  Run(1);
  controls.gasButton->BeginHold();
  Run(2);
  EXPECT_GT(player.speedKmh(), 15);
  EXPECT_LT(traffic.speedKmh(), 1);
  EXPECT_LT(parked.speedKmh(), 1);

  controls.gasButton->EndHold();
  // Swaps which tagged car is enabled while the controls stay as they are. A car found once and
  // kept for good would fail here, as the choice has to follow the enabled one.
  player.SetEnabled(false);  // parked: the controls move on to the car now handed over
  parked.SetEnabled(true);
  controls.gasButton->BeginHold();
  Run(2);
  EXPECT_GT(parked.speedKmh(), 15);
}

}  // namespace
}  // namespace ark
