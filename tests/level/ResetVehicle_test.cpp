/*
 * Checks that R brings an overturned truck back upright onto a nearby road, and that a truck which
 * is parked, too far from a road or not being driven is left alone. The fixture lays out ground
 * and road, starts the scene and closes the panels before it picks up the selected truck. The
 * tests then pose the truck and either tap the key or call Reset() directly to read its result.
 */
#include "level/ResetVehicle.h"

#include <gtest/gtest.h>

#include "level_test_scene.h"
#include "platform/navigation.h"
#include "platform/transform.h"

namespace ark {
namespace {

// The level scene's floor with a 6 m wide road along x = 0; the player drives the truck.
class ResetVehicleTest : public testing::Test {
 protected:
  ResetVehicleTest() {
    auto& ground = scene.world.CreateObject("Ground").AddComponent<NavMeshSource>();
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.size = {120, 1, 120};
    auto& road = scene.world.CreateObject("Road").AddComponent<NavAreaVolume>();
    // The road covers x from -3 to 3, which is where the limit of 3 in the first test comes from.
    road.size = {6, 2, 100};
    road.area = "Road";
    scene.AddLevel(LevelType::Drive, 1);
    scene.AddVehicle();
    GameObject& keys = scene.world.CreateObject("Keys");
    reset = &keys.AddComponent<ResetVehicle>();
    reset->driveControls = scene.hud().DriveControls;
    scene.Start();
    scene.CloseObjectivePanels();
    truck = scene.manager().SelectedPlayer.get();
  }

  void TapR() {
    scene.world.input().Press(Key::R);
    // The step between press and release gives the component one frame in which to see the key.
    scene.Step();
    scene.world.input().Release(Key::R);
  }

  level_test::LevelScene scene;
  ResetVehicle* reset = nullptr;
  GameObject* truck = nullptr;
};

TEST_F(ResetVehicleTest, RPutsAnOverturnedTruckUprightOnTheRoadNearby) {
  // The truck starts 22 m from the road's edge, rolled by 180 degrees.
  truck->transform().SetPositionAndRotation({25, 1, 10}, EulerToQuat({0, 30, 180}));
  scene.Run(2);  // it lies on its roof in the field
  ASSERT_LT(truck->transform().up().y, -0.5f);
  TapR();
  scene.Run(2);
  const Vec3 at = truck->transform().position();
  EXPECT_LT(std::abs(at.x), 3) << "on the road, not at its edge";
  EXPECT_NEAR(at.z, 10, 4) << "the nearest stretch of road";
  EXPECT_GT(truck->transform().up().y, 0.98f) << "upright";
  EXPECT_LT(glm::length(truck->GetComponent<Rigidbody>()->velocity()), 0.3f);
}

TEST_F(ResetVehicleTest, ParkedTruckOrNoRoadNearbyStaysWhereItIs) {
  // The road's edge is 37 m away, beyond this radius. Widening it to 60 below brings the road
  // within reach, so the refusals after that come from the truck's state.
  reset->searchRadius = 10;
  truck->transform().SetPosition({40, 1, 10});
  scene.Run(1);
  const Vec3 before = truck->transform().position();
  EXPECT_FALSE(reset->Reset());
  EXPECT_LT(glm::distance(truck->transform().position(), before), 0.05f);

  reset->searchRadius = 60;
  truck->GetComponent<VehicleProperties>()->DeactiveVehicle();
  EXPECT_FALSE(reset->Reset());
  scene.hud().ChangeControlToTps(truck->transform());  // walking: R is not the vehicle's
  truck->GetComponent<VehicleProperties>()->ActiveVehicle();
  TapR();
  EXPECT_LT(glm::distance(truck->transform().position(), before), 0.05f);
}

}  // namespace
}  // namespace ark
