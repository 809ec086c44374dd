#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/input.h"
#include "platform/prefs.h"
#include "vehicle_test_scene.h"

namespace ark {
namespace {

using vehicle_test::kStep;
using vehicle_test::VehicleTest;

class VehicleFuelTest : public VehicleTest {
 protected:
  void SetUp() override {
    VehicleTest::SetUp();
    VehicleHooks& hooks = VehicleHooks::Of(world);
    hooks.fuelChanged = [this](float fraction) { reports.push_back(fraction); };
    hooks.outOfFuel = [this](CarController&) { ++empties; };
    Floor();
  }
  std::vector<float> reports;
  int empties = 0;
};

TEST_F(VehicleFuelTest, StoredFuelFallsByRpmTimesRateTimesStepAtEveryStep) {
  PlayerPrefs::SetFloat("FuelCapacity", 80);
  CarController& car = Truck();
  EXPECT_FLOAT_EQ(car.fuel(), 80);
  car.fuelConsumptionRate = 3;
  std::vector<float> rpms;
  car.onFuelStep = [&](float rpm) { rpms.push_back(rpm); };
  car.SetInput(1, 0, 0, false);
  Run(2);

  ASSERT_GE(rpms.size(), 95u);                                          // one a fixed step
  EXPECT_GT(*std::max_element(rpms.begin(), rpms.end()), car.idleRpm);  // it revved
  float expected = 80;
  double burnt = 0;
  for (float rpm : rpms) {
    expected -= rpm / 10000.0f * car.fuelConsumptionRate * kStep;
    burnt += rpm / 10000.0 * car.fuelConsumptionRate * kStep;
  }
  EXPECT_FLOAT_EQ(car.fuel(), expected);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("FuelCapacity", -1), expected);
  EXPECT_NEAR(car.fuel(), 80 - burnt, 1e-3);
  ASSERT_FALSE(reports.empty());
  EXPECT_FLOAT_EQ(reports.back(), expected / car.fuelCapacity);
}

TEST_F(VehicleFuelTest, AbsentStoreStartsFullAndConsumptionOffKeepsTheTank) {
  CarController& car = Truck();
  car.consumeFuel = false;
  car.SetInput(1, 0, 0, false);
  Run(1);
  EXPECT_FLOAT_EQ(car.fuel(), 100);
  EXPECT_FALSE(PlayerPrefs::HasKey("FuelCapacity"));  // nothing changed, nothing stored
  ASSERT_EQ(reports.size(), 1u);                      // the first frame shows the gauge
  EXPECT_FLOAT_EQ(reports[0], 1);
}

TEST_F(VehicleFuelTest, EmptyTankStopsTheEngineAndTheDrive) {
  PlayerPrefs::SetFloat("FuelCapacity", 0.05f);
  CarController& car = Truck();
  car.fuelConsumptionRate = 10;  // about 1 unit a second at idle
  car.SetInput(1, 0, 0, false);
  Run(2);
  EXPECT_FLOAT_EQ(car.fuel(), 0);
  EXPECT_FALSE(car.engineRunning());
  EXPECT_EQ(empties, 1);
  EXPECT_FLOAT_EQ(reports.back(), 0);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("FuelCapacity", -1), 0);
  EXPECT_EQ(car.rpm(), 0);
  Run(3);  // it rolls to a stop and stays there
  EXPECT_LT(car.speedKmh(), 3);
  EXPECT_EQ(empties, 1);
}

TEST_F(VehicleFuelTest, FillFullTankFillsAndDrivesOnlyAfterTheStartDelay) {
  PlayerPrefs::SetFloat("FuelCapacity", 0);
  CarController& car = Truck();
  Run(1);
  EXPECT_FALSE(car.engineRunning());
  reports.clear();

  car.FillFullTank();
  EXPECT_FLOAT_EQ(car.fuel(), 100);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("FuelCapacity", -1), 100);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_FLOAT_EQ(reports[0], 1);
  car.SetInput(1, 0, 0, false);
  Run(0.9f);
  EXPECT_FALSE(car.engineRunning());
  EXPECT_NEAR(car.speedKmh(), 0, 0.5f);
  EXPECT_FLOAT_EQ(car.fuel(), 100);  // a stopped engine burns nothing
  Run(0.2f);
  EXPECT_TRUE(car.engineRunning());
  Run(1);
  EXPECT_GT(car.speedKmh(), 5);
  EXPECT_LT(car.fuel(), 100);
}

TEST_F(VehicleFuelTest, StartDelayStandsStillWhileTheGameIsPaused) {
  CarController& car = Truck();
  car.FillFullTank();
  world.time().SetTimeScale(0);
  Run(2);
  EXPECT_FALSE(car.engineRunning());
  world.time().SetTimeScale(1);
  Run(1.1f);
  EXPECT_TRUE(car.engineRunning());
}

}  // namespace
}  // namespace ark
