#include <gtest/gtest.h>

#include <algorithm>

#include "platform/audio.h"
#include "platform/input.h"
#include "platform/transform.h"
#include "vehicle_test_scene.h"

namespace ark {
namespace {

using vehicle_test::VehicleTest;

TEST_F(VehicleTest, FullThrottleOnAFlatRoadPassesThirtyKmhWithinThreeSeconds) {
  Floor();
  CarController& car = Truck();
  Run(1);  // settles on its wheels
  const float rest_height = car.transform().position().y;
  EXPECT_GT(rest_height, 0.2f);  // carried by the wheels, not lying on the chassis box
  EXPECT_NEAR(car.speedKmh(), 0, 0.5f);

  car.SetInput(1, 0, 0, false);
  Run(3);
  EXPECT_GT(car.speedKmh(), 30);
  EXPECT_GT(car.transform().position().z, 5);
  EXPECT_GT(car.rpm(), car.idleRpm);
  EXPECT_NEAR(car.transform().up().y, 1, 0.02f);  // level, no wheelie or roll
  EXPECT_NEAR(car.transform().position().x, 0, 0.3f);

  Run(12);  // the gearbox shifts up and the governor holds the top speed
  EXPECT_GE(car.gear(), 2);
  EXPECT_LT(car.rpm(), car.maxRpm);
  EXPECT_NEAR(car.speedKmh(), car.maxSpeedKmh, 5);
}

TEST_F(VehicleTest, DisabledControllerIgnoresInputAndCoastsToAStop) {
  Floor();
  CarController& car = Truck();
  Run(1);
  car.SetEnabled(false);
  car.SetInput(1, 0, 0, false);
  Run(2);
  EXPECT_NEAR(car.speedKmh(), 0, 0.5f);
  EXPECT_GT(car.transform().position().y, 0.2f);  // still on its wheels

  car.SetEnabled(true);  // handed back: the driver's input starts afresh
  car.SetInput(1, 0, 0, false);
  Run(1);
  EXPECT_GT(car.speedKmh(), 8);
  car.SetEnabled(false);
  Run(10);
  EXPECT_LT(car.speedKmh(), 1);  // the light brake stops a coasting truck
}

TEST_F(VehicleTest, CodeInputSteersBrakesAndReverses) {
  Floor();
  CarController& car = Truck();
  Run(1);
  car.SetInput(1, 1, 0, false);  // full throttle, full right
  Run(3);
  EXPECT_GT(car.transform().position().x, 2);
  EXPECT_GT(car.transform().eulerAngles().y, 20);
  EXPECT_NEAR(car.transform().up().y, 1, 0.05f);  // it leans but does not roll over

  car.SetInput(0, 0, 1, false);
  Run(4);  // brakes to a stop, then reverses
  EXPECT_LT(car.speedKmh(), -3);
  EXPECT_EQ(car.gear(), -1);
  EXPECT_GT(car.speedKmh(), -car.maxReverseKmh - 2);
}

TEST_F(VehicleTest, HandbrakeCutsTheDriveAndStopsTheTruckStraight) {
  Floor();
  CarController& car = Truck();
  Run(1);
  car.SetInput(1, 0, 0, false);
  Run(4);
  ASSERT_GT(car.speedKmh(), 40);
  car.SetInput(1, 0, 0, true);  // throttle still held
  Run(4);
  EXPECT_NEAR(car.speedKmh(), 0, 1);
  EXPECT_NEAR(car.transform().position().x, 0, 0.3f);
  EXPECT_NEAR(car.transform().eulerAngles().y, 0, 2);
}

TEST_F(VehicleTest, SharpTurnAtSpeedKeepsTheTruckUpright) {
  Floor();
  CarController& car = Truck();
  Run(1);
  car.SetInput(1, 0, 0, false);
  Run(8);
  const float speed = car.speedKmh();
  ASSERT_GT(speed, 60);
  car.SetInput(1, -1, 0, false);
  float lowest_up = 1;
  for (int i = 0; i < 150; ++i) {
    world.Step(vehicle_test::kStep);
    lowest_up = std::min(lowest_up, car.transform().up().y);
  }
  EXPECT_GT(lowest_up, 0.9f);
  EXPECT_LT(car.steerAngle(), 0);
  EXPECT_GT(car.steerAngle(), -car.maxSteerAngle);  // narrowed with speed
}

TEST_F(VehicleTest, EngineSoundLivesUnderTheAudioChildAndFollowsTheEngine) {
  Floor();
  CarController& car = Truck();
  Transform* holder = car.transform().Find("All Audio Sources");
  ASSERT_NE(holder, nullptr);
  auto* sound = holder->gameObject().GetComponent<AudioSource>();
  ASSERT_NE(sound, nullptr);
  Run(0.5f);
  EXPECT_TRUE(sound->isPlaying());
  const float idle_pitch = sound->pitch;
  car.SetInput(1, 0, 0, false);
  Run(3);
  EXPECT_GT(sound->pitch, idle_pitch);
  car.SetEnabled(false);
  EXPECT_FALSE(sound->isPlaying());
}

}  // namespace
}  // namespace ark
