// A level that is driven, then flown: the objective with TakeHelicopter parks the vehicle
// where it stands and hands the player the helicopter at its pad.

#include "level/TakeHelicopter.h"

#include <gtest/gtest.h>

#include "level_test_scene.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/transform.h"
#include "platform/vehicle.h"

namespace ark {
namespace {

using level_test::LevelScene;

// The flight objective comes second, so completing the first task switches it on, and that is what
// triggers the handover.
TEST(TakeHelicopter, ParksTheVehicleAndHandsOverTheHelicopterAtItsPad) {
  LevelScene scene;
  GameObject& level = scene.AddLevel(LevelType::Drive, 1);
  GameObject& vehicle = scene.AddVehicle();
  GameObject& heli = scene.AddHelicopter();
  GameObject& flight = scene.AddObjective(level, "Take the helicopter");
  GameObject& pad = scene.world.CreateObject("Pad", &flight.transform());
  // The pad lies well away from the origin, so a helicopter that was never moved to it would fail
  // the distance check.
  pad.transform().SetPosition({40, 0.5f, -12});
  flight.AddComponent<TakeHelicopter>().Pad = &pad;
  scene.Start();
  scene.CloseObjectivePanels();
  LevelManager& manager = scene.manager();
  ASSERT_EQ(manager.SelectedPlayer.get(), &vehicle);
  // Recorded before the handover, to show below that parking does not move the vehicle.
  const Vec3 parked_at = vehicle.transform().position();

  manager.TaskCompleted();
  scene.Step();
  EXPECT_EQ(manager.SelectedPlayer.get(), &heli);
  EXPECT_TRUE(heli.activeSelf());
  EXPECT_NEAR(glm::distance(heli.transform().position(), Vec3(40, 0.5f, -12)), 0, 1e-3f);
  EXPECT_EQ(scene.minimap->player.get(), &heli);
  EXPECT_TRUE(vehicle.activeSelf()) << "the vehicle stays where it was parked";
  // Parked means both that the controller no longer drives and that the body no longer answers to
  // physics. The object itself stays active and visible.
  EXPECT_FALSE(vehicle.GetComponent<CarController>()->enabled());
  EXPECT_TRUE(vehicle.GetComponent<Rigidbody>()->isKinematic);
  EXPECT_NEAR(glm::distance(vehicle.transform().position(), parked_at), 0, 0.05f);
}

// The scene has no helicopter but the pad is set, so the missing helicopter is the one reason for
// the refusal.
TEST(TakeHelicopter, WithoutAHelicopterThePlayerKeepsTheVehicle) {
  LevelScene scene;
  GameObject& level = scene.AddLevel(LevelType::Drive, 1);
  GameObject& vehicle = scene.AddVehicle();
  GameObject& flight = scene.AddObjective(level, "Take the helicopter");
  flight.AddComponent<TakeHelicopter>().Pad = &scene.world.CreateObject("Pad");
  scene.Start();
  scene.CloseObjectivePanels();
  // The capture starts after the scene is running, which keeps start-up messages out of it.
  LogCapture log;
  scene.manager().TaskCompleted();
  scene.Step();
  EXPECT_EQ(scene.manager().SelectedPlayer.get(), &vehicle);
  EXPECT_TRUE(vehicle.GetComponent<CarController>()->enabled());
  // This has to be an assertion that stops the test, because back() on an empty list is undefined.
  ASSERT_FALSE(log.Lines().empty());
  EXPECT_NE(log.Lines().back().text.find("Helicoper is not set; the player keeps the vehicle"),
            std::string::npos);
}

}  // namespace
}  // namespace ark
