// A loading bay follows the cargo bed of whichever vehicle the player chose.

#include "level/CargoBay.h"

#include <gtest/gtest.h>

#include <cmath>

#include "level/CargoBed.h"
#include "level_test_scene.h"
#include "platform/transform.h"

namespace ark {
namespace {

class CargoBayTest : public testing::Test {
 protected:
  CargoBayTest() {
    GameObject& level = scene.AddLevel(LevelType::Drive, 0, {10, 0.8f, 5});
    GameObject& objective = scene.AddObjective(level, "Lead the sheep into the truck");
    bay = &scene.world.CreateObject("LoadingBay", &objective.transform());
    bay->transform().SetPosition({50, 0, 50});
    bay->AddComponent<BoxCollider>().size = {3.5f, 2.5f, 3};
    cargo = &bay->AddComponent<CargoBay>();
    cargo->slot = 1;
    cargo->slots = 2;
    stowed = &scene.world.CreateObject("Stowed", &bay->transform());
    vehicle = &scene.AddVehicle();
  }

  // A bed 4 m long whose floor centre is 0.6 m up and 1 m behind the vehicle's origin.
  void GiveTheVehicleABed() {
    GameObject& bed = scene.world.CreateObject("CargoBed", &vehicle->transform());
    bed.transform().SetLocalPosition({0, 0.6f, -1});
    bed.AddComponent<CargoBed>().size = {2, 4};
  }

  level_test::LevelScene scene;
  GameObject* bay = nullptr;
  CargoBay* cargo = nullptr;
  GameObject* stowed = nullptr;
  GameObject* vehicle = nullptr;
};

TEST_F(CargoBayTest, TheBayStandsBehindTheChosenVehiclesBedAndItsAnimalOnTheBed) {
  GiveTheVehicleABed();
  scene.Start();
  const Transform& car = vehicle->transform();
  // Rear edge at -3 m; 1.2 m beyond it; the 3 m deep bay centred 1.5 m further back.
  const Vec3 bay_local = car.InverseTransformPoint(bay->transform().position());
  EXPECT_NEAR(bay_local.z, -5.7f, 1e-3f);
  EXPECT_NEAR(bay->transform().position().y, 0, 1e-4f) << "the bay stays on the ground";
  // Second of two animals on a 4 m bed: 2 m each, its middle 3 m behind the front edge.
  const Vec3 stowed_local = car.InverseTransformPoint(stowed->transform().position());
  EXPECT_NEAR(glm::distance(stowed_local, Vec3(0, 0.6f, -2)), 0, 1e-3f);
  EXPECT_LT(glm::dot(stowed->transform().forward(), car.forward()), -0.999f)
      << "stowed facing the way out";
}

TEST_F(CargoBayTest, AVehicleWithoutABedLeavesTheBayWhereTheLevelPutIt) {
  scene.Start();
  EXPECT_EQ(bay->transform().position(), Vec3(50, 0, 50));
}

}  // namespace
}  // namespace ark
