/*
 * Checks how vehicles and helicopters take over the player's controls when switched on, how
 * parking and driving change a vehicle's sound, body, controller and door, and how touching a fail
 * zone fails the level. Most tests build a full level scene, start it and then watch the HUD, the
 * components or the recorded events. The last one uses a bare world to show that each component
 * reports what it lacks and carries on.
 */
#include "level/VehicleProperties.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "level/DriveTruckAgain.h"
#include "level/HeliTrigger.h"
#include "level_test_scene.h"
#include "platform/animation.h"
#include "platform/log.h"
#include "platform/transform.h"

namespace ark {
namespace {

using level_test::LevelScene;

// Counts the failures reported so far in the scene, so a repeated failure shows up as a higher
// number where the panel alone would look the same.
int FailEvents(const LevelScene& scene) {
  const auto events = scene.Events();
  return static_cast<int>(std::count_if(events.begin(), events.end(),
                                        [](const auto& e) { return e.status == "Fail"; }));
}

// Builds a trigger 8 m square and 4 m high around the position. The tag alone tells a fail zone
// from a harmless one.
GameObject& AddZone(World& world, const std::string& tag, Vec3 position) {
  GameObject& zone = world.CreateObject(tag + " zone");
  zone.SetTag(tag);
  zone.transform().SetPosition(position);
  auto& box = zone.AddComponent<BoxCollider>();
  box.size = {8, 4, 8};
  box.isTrigger = true;
  return zone;
}

TEST(VehiclePropertiesTest, SwitchedOnItAsksForDrivingControlsAndFindsItsBody) {
  LevelScene scene;
  scene.AddLevel(LevelType::Drive, 1);
  GameObject& truck = scene.AddVehicle();
  // A vehicle whose only body sits on a child: the lookup goes down the hierarchy.
  GameObject& trailer = scene.world.CreateObject("Trailer");
  // Kept off while it is built, so that switching it on later is the event under test.
  trailer.SetActive(false);
  GameObject& axle = scene.world.CreateObject("Axle", &trailer.transform());
  axle.AddComponent<BoxCollider>();
  auto& axle_body = axle.AddComponent<Rigidbody>();
  auto& trailer_properties = trailer.AddComponent<VehicleProperties>();
  scene.Start();
  // Walking controls are chosen first. Otherwise the driving panel could still be on from the
  // start and the checks would prove nothing.
  scene.hud().ChangeControlToTps(scene.world.CreateObject("Cow").transform());

  trailer.SetActive(true);
  EXPECT_TRUE(scene.hud().DriveControls->activeSelf());
  EXPECT_TRUE(scene.hud().Car_camera->activeSelf());
  EXPECT_FALSE(scene.hud().ThirdPersonControl->activeSelf());
  EXPECT_FALSE(scene.walkerCamera->gameObject().activeSelf());
  // The trailer has no body of its own and must find the one on its axle, while the truck must
  // find the one on itself.
  EXPECT_EQ(trailer_properties.ChassieRigidBody.get(), &axle_body);
  EXPECT_EQ(truck.GetComponent<VehicleProperties>()->ChassieRigidBody.get(),
            truck.GetComponent<Rigidbody>());
}

TEST(VehiclePropertiesTest, SoundsAreFoundAfterASecondAndFollowParkingAndDriving) {
  LevelScene scene;
  scene.AddLevel(LevelType::Drive, 1);
  GameObject& truck = scene.AddVehicle();
  auto& door = scene.world.CreateObject("Door", &truck.transform()).AddComponent<Animator>();
  door.onParameter = "DoorOpen";
  auto& vehicle = *truck.GetComponent<VehicleProperties>();
  vehicle.AnimatedDoor = &door;
  scene.Start();
  scene.CloseObjectivePanels();

  const double started = scene.gameTime();
  // Waits on the condition rather than for a fixed time, so the moment the sounds were found can
  // be measured.
  scene.RunUntil([&] { return vehicle.AllAudio.get() != nullptr; }, 2);
  EXPECT_NEAR(scene.gameTime() - started, 1, 0.05);
  EXPECT_EQ(vehicle.AllAudio.get(), &truck.transform().Find("All Audio Sources")->gameObject());

  // The door is opened by hand first, which shows the difference: parking leaves it open and
  // driving off closes it.
  door.SetBool("DoorOpen", true);
  vehicle.DeactiveVehicle();
  EXPECT_FALSE(vehicle.AllAudio->activeSelf());
  EXPECT_TRUE(truck.GetComponent<Rigidbody>()->isKinematic);
  EXPECT_FALSE(truck.GetComponent<CarController>()->enabled());
  EXPECT_TRUE(door.GetBool("DoorOpen")) << "parking alone leaves the door as it is";

  vehicle.ActiveVehicle();
  EXPECT_TRUE(vehicle.AllAudio->activeSelf());
  EXPECT_FALSE(truck.GetComponent<Rigidbody>()->isKinematic);
  EXPECT_TRUE(truck.GetComponent<CarController>()->enabled());
  EXPECT_FALSE(door.GetBool("DoorOpen"));
}

// The chassis collider sits on a child of the vehicle's body, as on the real vehicles: the
// contact must still reach VehicleProperties on the root.
TEST(VehiclePropertiesTest, EveryFailZoneTouchedFailsTheLevelAgain) {
  LevelScene scene;
  scene.AddLevel(LevelType::Drive, 1);
  GameObject& truck = scene.AddVehicle();
  GameObject& van = scene.world.CreateObject("Van");
  van.SetTag("Player");
  van.transform().SetPosition({-40, 1, -40});
  // Without gravity the van stays at the height it is placed at, level with the zones.
  van.AddComponent<Rigidbody>().useGravity = false;
  scene.world.CreateObject("Chassis", &van.transform()).AddComponent<BoxCollider>().size = {2, 1,
                                                                                            4};
  van.AddComponent<VehicleProperties>();
  AddZone(scene.world, "Fail", {40, 2, 0});
  // A zone with another tag between the two fail zones shows that it is the tag that counts, not
  // the contact.
  AddZone(scene.world, "Vehicle", {60, 2, 0});
  AddZone(scene.world, "Fail", {80, 2, 0});
  scene.Start();
  scene.CloseObjectivePanels();

  struct Visit {
    float x;
    int failsAfter;
  };
  // The zones are 20 m apart and 8 m wide, so each move leaves one before it enters the next: from
  // 36 to 44, then 56 to 64, then 76 to 84. The count goes 1, 1, 2, so a second fail zone counts
  // although the level has already failed.
  for (const Visit& visit : {Visit{40, 1}, Visit{60, 1}, Visit{80, 2}}) {
    SCOPED_TRACE("zone at x = " + std::to_string(visit.x));
    van.transform().SetPosition({visit.x, 1, 0});
    scene.Run(0.1f);
    EXPECT_EQ(FailEvents(scene), visit.failsAfter);
  }
  EXPECT_TRUE(scene.hud().Fail->activeSelf());
  EXPECT_EQ(scene.controlsAlpha(), 0);
  EXPECT_TRUE(truck.GetComponent<CarController>()->enabled()) << "failing does not stop vehicles";
}

TEST(HeliTriggerTest, TheHelicopterSwitchedOnTakesTheFlightControls) {
  LevelScene scene;
  scene.AddLevel(LevelType::Heli, 1);
  scene.AddVehicle();
  GameObject& heli = scene.AddHelicopter();
  // Added before the start, so the component is in place when the level switches the helicopter
  // on.
  heli.AddComponent<HeliTrigger>();
  scene.Start();

  EXPECT_TRUE(heli.activeSelf());
  EXPECT_TRUE(scene.hud().HeliControl->activeSelf());
  EXPECT_TRUE(scene.heliCamera->gameObject().activeSelf());
  EXPECT_EQ(scene.heliCamera->Target.get(), &heli);
  EXPECT_FALSE(scene.hud().DriveControls->activeSelf());
  EXPECT_FALSE(scene.hud().Car_camera->activeSelf());
}

// Without a HUD or a level manager each component says what it skipped and carries on.
TEST(VehiclePropertiesTest, MissingHudOrLevelManagerIsReportedNotFatal) {
  // Each case adds one component to an otherwise empty object and names the error it should log.
  struct Case {
    const char* name;
    std::function<void(GameObject&)> add;
    const char* error;
  };
  const Case cases[] = {
      {"vehicle", [](GameObject& o) { o.AddComponent<VehicleProperties>(); },
       "no UiManagetObjective is registered; switching to the driving controls is skipped"},
      {"helicopter", [](GameObject& o) { o.AddComponent<HeliTrigger>(); },
       "no UiManagetObjective is registered; the flight controls are not switched on"},
      {"hand-back", [](GameObject& o) { o.AddComponent<DriveTruckAgain>(); },
       "no LevelManager is registered; no vehicle is handed back"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Created before the world, so that messages from adding the component are caught as well.
    LogCapture log;
    // A plain world has no HUD and no level manager registered, which is the situation each
    // message describes.
    World world;
    c.add(world.CreateObject(c.name));
    world.Step(0.02f);
    EXPECT_TRUE(log.ContainsError(c.error));
  }
}

}  // namespace
}  // namespace ark
