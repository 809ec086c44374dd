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

TEST_F(VehicleFuelTest, FuelFallsByRpmTimesRateTimesStepAtEveryStep) {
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
  EXPECT_NEAR(car.fuel(), 80 - burnt, 1e-3);
  ASSERT_FALSE(reports.empty());
  EXPECT_FLOAT_EQ(reports.back(), expected / car.fuelCapacity);
  EXPECT_NEAR(PlayerPrefs::GetFloat("FuelCapacity", -1), expected, 0.01f * car.fuelCapacity);
  car.SetEnabled(false);  // parked: the rest is stored
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("FuelCapacity", -1), expected);
}

// Each store is a write to disk: a drive writes at 1 % steps or every 2 s, not every step, and
// what is not yet written is written when the game pauses or the vehicle goes.
TEST_F(VehicleFuelTest, TheTankIsStoredAtMeaningfulStepsAndWhenTheGamePausesOrTheCarGoes) {
  std::vector<float> stores;
  VehicleHooks::Of(world).storeFuel = [&](float fuel) {
    stores.push_back(fuel);
    PlayerPrefs::SetFloat("FuelCapacity", fuel);
  };
  CarController& car = Truck();
  car.fuelConsumptionRate = 0.2f;  // a slow burn: the 2 s age decides
  car.SetInput(1, 0, 0, false);
  Run(10);
  EXPECT_GE(stores.size(), 4u);
  EXPECT_LE(stores.size(), 6u) << "about one store per 2 s of burning";
  const float most_per_second = car.maxRpm / 10000 * car.fuelConsumptionRate;
  EXPECT_LE(stores.back() - car.fuel(), 2 * most_per_second) << "at most 2 s unstored";

  car.fuelConsumptionRate = 30;  // a fast burn: every 1 % of the tank is stored
  stores.clear();
  Run(1);
  EXPECT_GE(stores.size(), 5u);
  for (std::size_t i = 1; i < stores.size(); ++i)
    EXPECT_GE(stores[i - 1] - stores[i], 0.01f * car.fuelCapacity);

  const std::size_t before_pause = stores.size();
  world.time().SetTimeScale(0);
  Run(0.1f);
  EXPECT_LE(stores.size(), before_pause + 1);
  EXPECT_FLOAT_EQ(stores.back(), car.fuel());
  world.time().SetTimeScale(1);

  Run(0.1f);
  car.consumeFuel = false;  // nothing burns in the frame that removes it
  const float left = car.fuel();
  ASSERT_NE(stores.back(), left);
  world.Destroy(car.gameObject());  // a scene change, or the game's end
  Run(0.02f);
  EXPECT_FLOAT_EQ(stores.back(), left);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("FuelCapacity", -1), left);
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
