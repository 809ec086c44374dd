/*
 * Puts vehicles into trigger volumes and checks the resting pose, the timing of the door and the
 * objective, and the hand-back to the player. A test adds objectives, volumes and a vehicle, calls
 * Begin, then drives or teleports the vehicle in and waits with RunUntilParked. A switched-off
 * CarController is the sign of parking that the timed checks start from. The fixture's accessors
 * all go through its vehicle pointer, which must be set before they are used.
 */
#include "level/ParkVehicle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "../kits/truck_rig.h"
#include "level/DriveTruckAgain.h"
#include "level/ParkingTrigger.h"
#include "level_test_scene.h"
#include "platform/animation.h"
#include "platform/log.h"
#include "platform/transform.h"

namespace ark {
namespace {

using level_test::kStep;

// With the size of 5 x 3 x 8 used below, the volume spans x -2.5 to 2.5, y 0 to 3 and z 16 to 24,
// so it stands on the floor.
constexpr Vec3 kParkingCentre{0, 1.5f, 20};

/// A door on the vehicle: a child swinging open while "DoorOpen" is true.
Animator& AddDoor(GameObject& vehicle) {
  // The vehicle must already have its VehicleProperties, because the door is registered there for
  // the parking code to find.
  auto& door = vehicle.world().CreateObject("Door", &vehicle.transform()).AddComponent<Animator>();
  door.motion = AnimatorMotion::Rotation;
  door.onParameter = "DoorOpen";
  door.onValue = {0, -80, 0};
  vehicle.GetComponent<VehicleProperties>()->AnimatedDoor = &door;
  return door;
}

GameObject& AddVolume(World& world, const std::string& name, Vec3 position, Vec3 size,
                      Transform* parent = nullptr) {
  GameObject& volume = world.CreateObject(name, parent);
  // The position is set in world space after parenting, so callers can give world coordinates
  // whatever the parent is.
  volume.transform().SetPosition(position);
  auto& box = volume.AddComponent<BoxCollider>();
  box.size = size;
  box.isTrigger = true;
  return volume;
}

// A level whose truck starts 20 m west of the parking place, heading east towards it.
class ParkVehicleTest : public testing::Test {
 protected:
  ParkVehicleTest() : level(scene.AddLevel(LevelType::Drive, 0, {-20, 0.8f, 20})) {}

  GameObject& AddObjective(const std::string& statement) {
    GameObject& objective = scene.AddObjective(level, statement);
    // Kept in order of creation, so that an index here matches currentobjective.
    objectives.push_back(&objective);
    return objective;
  }

  /// A parking volume 5 x 3 x 8 m with its marker and, off its centre and turned, its pose:
  /// where a vehicle on wheels of the default 0.4 m rests on the floor.
  ParkVehicle& AddParking(Transform* parent) {
    // With a null parent the volume does not depend on any objective and stays active when the
    // objectives move on.
    GameObject& volume = AddVolume(scene.world, "ParkingPlace", kParkingCentre, {5, 3, 8}, parent);
    auto& park = volume.AddComponent<ParkVehicle>();
    GameObject& spot = scene.world.CreateObject("VehiclePosition", &volume.transform());
    // The pose is 0.5 m and 1 m off the volume's centre and turned by 90 degrees, so a vehicle
    // merely stopped where it entered, or centred in the volume, does not pass for parked.
    spot.transform().SetPositionAndRotation({0.5f, 0.4f, 21}, EulerToQuat({0, 90, 0}));
    park.VehiclePosition = spot;
    park.ObjectToHide = scene.world.CreateObject("Marker", &volume.transform());
    return park;
  }

  void AddTruck() {
    GameObject& truck = scene.AddVehicle();
    AddDoor(truck);
    vehicle = truck.GetComponent<VehicleProperties>();
  }

  /// The set-up frame, then the briefing and the first statement closed.
  void Begin() {
    scene.Start();
    scene.CloseObjectivePanels();
  }

  /// Steps until the vehicle is parked (its drive switched off); false after `seconds`.
  bool RunUntilParked(float seconds) {
    // The check follows the step, so at least one frame is simulated before a vehicle can count as
    // parked.
    for (int i = 0; i < static_cast<int>(seconds / kStep); ++i) {
      scene.Step();
      if (!car().enabled()) return true;
    }
    return false;
  }
  void Run(float seconds) { scene.Run(seconds); }
  int currentObjective() { return scene.level().currentobjective; }
  float ControlsAlpha() { return scene.controlsAlpha(); }
  void ClosePanels() { scene.CloseObjectivePanels(); }

  CarController& car() const { return *vehicle->gameObject().GetComponent<CarController>(); }
  Rigidbody& body() const { return *vehicle->gameObject().GetComponent<Rigidbody>(); }
  Animator& door() const { return *vehicle->AnimatedDoor; }
  // Moves the transform directly, without driving there; the yaw is in degrees about the vertical
  // axis.
  void Teleport(Vec3 position, float yaw = 0) {
    vehicle->transform().SetPositionAndRotation(position, EulerToQuat({0, yaw, 0}));
  }

  // The scene must stay declared before the level: members are initialised in declaration order,
  // and the level reference is obtained from the scene.
  level_test::LevelScene scene;
  GameObject& level;
  std::vector<GameObject*> objectives;
  VehicleProperties* vehicle = nullptr;
};

// Exact across the ground; the height comes from a ray onto the floor, good to a few mm.
void ExpectAtPose(const Transform& moved, const Transform& pose) {
  const Vec3 off = moved.position() - pose.position();
  EXPECT_LT(glm::length(Vec2(off.x, off.z)), 1e-4f);
  EXPECT_NEAR(off.y, 0, 5e-3f);
  // A quaternion and its negative describe the same rotation, so only the size of the dot product
  // counts.
  EXPECT_GT(std::abs(glm::dot(moved.rotation(), pose.rotation())), 1 - 1e-6f);
}

struct ArrivalCase {
  const char* name;
  // When true, the position and yaw below are not used and the truck starts from the level's own
  // start point.
  bool driven;  // drives in at full throttle, else is put down inside the volume
  Vec3 position;
  float yaw;
};
// GoogleTest prints parameters through this operator; without it a failure would show the raw
// bytes of the struct.
std::ostream& operator<<(std::ostream& out, const ArrivalCase& c) {
  return out << c.name;
}

class ParkArrivalTest : public ParkVehicleTest, public testing::WithParamInterface<ArrivalCase> {};

TEST_P(ParkArrivalTest, EndsExactlyAtTheParkingPoseFrozenAndUndriven) {
  const ArrivalCase& c = GetParam();
  GameObject& objective = AddObjective("Park the truck");
  // A second objective gives the level something to advance to once the parking is done.
  AddObjective("Unload");
  ParkVehicle& park = AddParking(&objective.transform());
  AddTruck();
  Begin();
  // The truck starts at x = -20 and the volume begins at x = -2.5, so it arrives with some speed.
  // The key is not released afterwards, so the pose must also hold against the throttle during the
  // extra second.
  if (c.driven)
    scene.world.input().Press(Key::W);  // full throttle through the driving controls
  else
    Teleport(c.position, c.yaw);
  ASSERT_TRUE(RunUntilParked(8));
  Run(1);  // it stays put: no drift, no sinking, no roll

  const Transform& pose = park.VehiclePosition->transform();
  ExpectAtPose(vehicle->transform(), pose);
  EXPECT_TRUE(body().isKinematic);
  EXPECT_FALSE(car().enabled());
  EXPECT_FALSE(park.ObjectToHide->activeSelf());
  // The volume switches off its own collider, so it cannot fire again for the same vehicle.
  EXPECT_FALSE(park.gameObject().GetComponent<BoxCollider>()->enabled());
  EXPECT_EQ(park.rb.get(), &body());
  EXPECT_EQ(park.vehicleProperties.get(), vehicle);
  EXPECT_EQ(park.DoorAnimator.get(), &door());
}

// The last case lies near the corner at x 2.5, z 24 and is turned by -140 degrees, so both the
// position and the heading need a large correction.
INSTANTIATE_TEST_SUITE_P(
    Arrivals, ParkArrivalTest,
    testing::Values(ArrivalCase{"DrivenInAtSpeed", true, {}, 0},
                    ArrivalCase{"PutDownAtTheCentre", false, {0, 0.8f, 20}, 0},
                    ArrivalCase{"PutDownNearACornerTurned", false, {1.5f, 0.8f, 22.5f}, -140}),
    [](const testing::TestParamInfo<ArrivalCase>& info) { return std::string(info.param.name); });

TEST_F(ParkVehicleTest, AVehicleIsParkedStandingOnItsWheelsWhateverTheirSize) {
  GameObject& objective = AddObjective("Park the truck");
  AddObjective("Unload");
  ParkVehicle& park = AddParking(&objective.transform());
  AddTruck();
  // Set before the scene starts and different from the default of 0.4, so that the two possible
  // heights can be told apart.
  car().wheelRadius = 0.38f;
  Begin();
  Teleport({0, 0.8f, 20});
  ASSERT_TRUE(RunUntilParked(2));
  // The expected height is the floor at 0 plus the radius of 0.38. Using the spot's own height of
  // 0.4 would be 0.02 m off, four times the tolerance.
  const Vec3 spot = park.VehiclePosition->transform().position();
  EXPECT_LT(glm::distance(vehicle->transform().position(), Vec3(spot.x, 0.38f, spot.z)), 5e-3f)
      << "the floor under the spot, not the spot's own height, decides";
}

struct PauseCase {
  const char* name;
  float pauseAt;      // after the contact [Units: s]
  float pauseLength;  // 0: no pause [Units: s]
  // Both delays are measured in unscaled time from the contact, so a pause that falls inside a
  // wait lengthens it by its own length.
  float doorDelay;    // of the door opening, pause included
  float advanceDelay;
};
std::ostream& operator<<(std::ostream& out, const PauseCase& c) {
  return out << c.name;
}

class ParkTimelineTest : public ParkVehicleTest, public testing::WithParamInterface<PauseCase> {};

TEST_P(ParkTimelineTest, DoorOpensThenTheObjectiveAdvancesInGameTime) {
  const PauseCase& c = GetParam();
  GameObject& objective = AddObjective("Park the truck");
  AddObjective("Unload");
  AddParking(&objective.transform());
  AddTruck();
  Begin();
  Teleport({0, 0.8f, 20});
  ASSERT_TRUE(RunUntilParked(1));
  EXPECT_EQ(ControlsAlpha(), 0) << "driving controls are hidden while the door opens";
  EXPECT_EQ(CarCamera::instance->orbitX, 35);

  // A frame time that adds up exactly, so each wait ends on a frame boundary.
  constexpr float kFrame = 1.0f / 64;
  // Unscaled time keeps running while the time scale is 0, which makes the paused stretch visible
  // in the measurements.
  const double contact = scene.world.time().unscaledTime();
  double door_at = -1, advance_at = -1;
  // The 6 s limit ends the loop if the objective never advances; the -1 left in advance_at then
  // fails the check below.
  while (advance_at < 0 && scene.world.time().unscaledTime() - contact < 6) {
    const double since = scene.world.time().unscaledTime() - contact;
    const bool paused = since >= c.pauseAt && since < c.pauseAt + c.pauseLength;
    // The scale is set before the step so that it applies to the frame about to run.
    scene.world.time().SetTimeScale(paused ? 0 : 1);
    scene.world.Step(kFrame);
    const double now = scene.world.time().unscaledTime() - contact;
    // Only the first frame with the door open is recorded; later frames must not overwrite it.
    if (door_at < 0 && door().GetBool("DoorOpen")) door_at = now;
    // The controls must come back in the same frame in which the objective advances, and stay
    // hidden in each frame before it.
    if (currentObjective() == 1) {
      advance_at = now;
      EXPECT_EQ(ControlsAlpha(), 1);
    } else {
      EXPECT_EQ(ControlsAlpha(), 0);
    }
  }
  EXPECT_NEAR(door_at, c.doorDelay, 1e-3);
  EXPECT_NEAR(advance_at, c.advanceDelay, 1e-3);
  EXPECT_TRUE(objectives[1]->activeSelf());
  EXPECT_FALSE(objectives[0]->activeSelf());
}

// The door opens after 0.5 s of game time and the objective advances 2 s later. A pause of 1 s
// starting at 0.2 s shifts both, to 1.5 and 3.5. A pause of 0.75 s starting at 1 s comes after the
// door has opened, so only the advance moves, from 2.5 to 3.25.
INSTANTIATE_TEST_SUITE_P(Pauses, ParkTimelineTest,
                         testing::Values(PauseCase{"NoPause", 0, 0, 0.5f, 2.5f},
                                         PauseCase{"PauseBeforeTheDoor", 0.2f, 1, 1.5f, 3.5f},
                                         PauseCase{"PauseWhileUnloading", 1, 0.75f, 0.5f, 3.25f}),
                         [](const testing::TestParamInfo<PauseCase>& info) {
                           return std::string(info.param.name);
                         });

// Three objectives are needed so that a second, unwanted parking would have somewhere to advance
// to and would show up as index 2.
TEST_F(ParkVehicleTest, AVolumeParksOnceEvenWhenTheVehicleComesBack) {
  AddObjective("Park the truck");
  AddObjective("Drive on");
  AddObjective("Park again");
  ParkVehicle& park = AddParking(nullptr);  // stays on after its objective
  AddTruck();
  Begin();
  Teleport({0, 0.8f, 20});
  ASSERT_TRUE(RunUntilParked(1));
  Run(3);
  ASSERT_EQ(currentObjective(), 1);
  ClosePanels();

  // The vehicle is still frozen from the parking, so it has to be handed back before it can count
  // as a moving vehicle again.
  vehicle->ActiveVehicle();
  // Taking the vehicle well out of the volume first makes the return a new entry and not a
  // continued contact.
  Teleport({0, 0.8f, -10});
  Run(0.2f);
  // This point is inside the volume but 2.5 m from the pose across the ground, so a vehicle
  // snapped to the pose would fail the distance check below.
  Teleport({-1, 0.8f, 19}, 45);
  Run(3);
  EXPECT_TRUE(car().enabled());
  EXPECT_FALSE(body().isKinematic);
  EXPECT_EQ(currentObjective(), 1);
  EXPECT_GT(
      glm::distance(vehicle->transform().position(), park.VehiclePosition->transform().position()),
      0.5f);
}

TEST_F(ParkVehicleTest, ABusStopThatComesUpAgainParksAndHandsTheBusBackEachTime) {
  PrefsManager::SetGameMode("free");
  GameObject& free_level = scene.AddFreeLevel(0, {-20, 0.8f, 20});
  AddParking(&scene.AddObjective(free_level, "Drive to the first stop").transform());
  scene.AddObjective(free_level, "Never reached: the bus goes from stop to stop");
  // AddDropPosition returns an object two levels below the stop itself, so the stop is reached
  // through the grandparent.
  GameObject& stop =
      scene.AddDropPosition(free_level, {0, 0, 40}).transform().parent()->parent()->gameObject();
  stop.AddComponent<DriveTruckAgain>();
  ParkVehicle& stop_volume = AddParking(&stop.transform());
  stop_volume.transform().SetPosition(kParkingCentre + Vec3{0, 0, 40});  // pose child follows
  // The bus is created here instead of through AddTruck, so the fixture's vehicle pointer has to
  // be set by hand.
  GameObject& bus = scene.AddVehicle(true);
  AddDoor(bus);
  vehicle = bus.GetComponent<VehicleProperties>();
  Begin();

  Teleport({0, 0.8f, 20});
  ASSERT_TRUE(RunUntilParked(1));
  Run(3);  // the door sequence ends and the only stop comes up
  ASSERT_TRUE(stop.activeSelf());
  ClosePanels();
  Run(0.1f);
  EXPECT_TRUE(car().enabled()) << "the bus is handed back";
  // The volume's centre is at a height of 1.5, so taking off 0.7 gives the 0.8 m used for the
  // other teleports.
  Teleport(stop_volume.transform().position() - Vec3{0, 0.7f, 0});
  ASSERT_TRUE(RunUntilParked(1)) << "the stop parks the bus";

  // The same stop comes up again while the bus still stands in it: it is a fresh stop, so
  // the bus is handed back (door shut) and parked again at once (door opens again).
  int door_openings = 0;
  // The window of 4 s has to cover a whole sequence and the start of the next: the door opens at
  // about 0.5 s, the stop comes up again at about 2.5 s, and the door opens once more about 0.5 s
  // after that.
  const double parked_at = scene.gameTime();
  for (bool was_open = false; scene.gameTime() < parked_at + 4; scene.Step()) {
    const bool open = door().GetBool("DoorOpen");
    // Adds 1 only on a change from shut to open, so a door that stays open over many frames counts
    // once.
    door_openings += open && !was_open;
    was_open = open;
  }
  EXPECT_EQ(door_openings, 2) << "the bus is not left waiting at a stop that never fires";
}

TEST_F(ParkVehicleTest, AVehicleMissingAPartIsLeftAloneAndTheVolumeStaysArmed) {
  AddObjective("Park the truck");
  AddObjective("Unload");
  ParkVehicle& park = AddParking(nullptr);
  AddTruck();
  struct Case {
    const char* name;
    bool car;
    bool properties;
    const char* missing;
  };
  const Case cases[] = {{"no VehicleProperties", true, false, "VehicleProperties"},
                        {"no CarController", false, true, "CarController"}};
  std::vector<GameObject*> impostors;
  for (const Case& c : cases) {
    GameObject& impostor = scene.world.CreateObject(c.name);
    // Inactive until the scene has started, so that the set-up runs with the real truck alone.
    impostor.SetActive(false);
    impostor.SetTag("Player");
    // The impostors wait at z = 60 and 70, outside the parking volume and clear of each other.
    impostor.transform().SetPosition({0, 0.8f, 60 + 10.0f * impostors.size()});
    impostor.AddComponent<BoxCollider>().size = {1.9f, 1.2f, 4.2f};
    // Kinematic bodies do not fall or drift, so any change of position would come from the parking
    // code.
    impostor.AddComponent<Rigidbody>().isKinematic = true;
    if (c.car) impostor.AddComponent<CarController>();
    if (c.properties) impostor.AddComponent<VehicleProperties>();
    impostors.push_back(&impostor);
  }
  Begin();
  for (GameObject* impostor : impostors) impostor->SetActive(true);
  for (std::size_t i = 0; i < impostors.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    // A new capture for each impostor keeps the first one's messages from satisfying the second
    // one's checks.
    LogCapture log;
    const Vec3 inside{2, 0.8f, 18};
    impostors[i]->transform().SetPosition(inside);
    Run(0.2f);
    EXPECT_TRUE(log.ContainsError("'" + std::string(cases[i].name) + "' is not parked"));
    EXPECT_TRUE(log.ContainsError(cases[i].missing));
    EXPECT_LT(glm::distance(impostors[i]->transform().position(), inside), 0.01f);
    EXPECT_TRUE(park.ObjectToHide->activeSelf());
    EXPECT_EQ(ControlsAlpha(), 1);
    // Taken out of the volume's way before the next vehicle arrives.
    impostors[i]->SetActive(false);
  }
  Teleport({0, 0.8f, 20});
  EXPECT_TRUE(RunUntilParked(1)) << "the volume still parks a real vehicle";
}

TEST_F(ParkVehicleTest, TheMarkerStartsForAPlayerVehicleOnly) {
  AddObjective("Find the parking place");
  AddTruck();
  GameObject& place = AddVolume(scene.world, "ParkingMarker", {0, 1, 40}, {6, 2, 6});
  auto& trigger = place.AddComponent<ParkingTrigger>();
  auto& marker = scene.world.CreateObject("Ring", &place.transform()).AddComponent<Animator>();
  marker.SetEnabled(false);
  trigger.animator = &marker;
  GameObject& animal = scene.world.CreateObject("Cow");
  animal.SetTag("TpsPlayer");
  animal.transform().SetPosition({20, 1, 0});
  // The collider and body let the animal take part in physics like a vehicle, so the marker must
  // tell them apart by more than mere contact.
  animal.AddComponent<CapsuleCollider>();
  animal.AddComponent<Rigidbody>();
  Begin();

  animal.transform().SetPosition({0, 1, 40});
  Run(0.2f);
  EXPECT_FALSE(marker.enabled()) << "an animal does not start the marker";
  Teleport({0, 0.8f, 40});
  Run(0.2f);
  EXPECT_TRUE(marker.enabled());
}

struct HandBackCase {
  const char* name;
  bool parkInVolume;  // else parked by a direct call, its door never opened
};
std::ostream& operator<<(std::ostream& out, const HandBackCase& c) {
  return out << c.name;
}

class DriveTruckAgainTest : public ParkVehicleTest,
                            public testing::WithParamInterface<HandBackCase> {};

TEST_P(DriveTruckAgainTest, ClosesTheDoorAndHandsTheVehicleBack) {
  GameObject& parking = AddObjective("Park the truck");
  AddObjective("Drive back").AddComponent<DriveTruckAgain>();
  AddParking(&parking.transform());
  AddTruck();
  Begin();
  if (GetParam().parkInVolume) {
    Teleport({0, 0.8f, 20});
    ASSERT_TRUE(RunUntilParked(1));
    // The objective advances 2.5 s after parking, so after 2.4 s the door is still open and the
    // hand-back has not begun. The 0.2 s run further down crosses that moment.
    Run(2.4f);
    ASSERT_TRUE(door().GetBool("DoorOpen"));
  } else {
    // Nothing but a parking volume runs the door sequence, so the objective has to be completed by
    // hand here. The hand-back must then cope with a door that is already shut.
    vehicle->DeactiveVehicle();
    Run(0.1f);
    scene.manager().TaskCompleted();
  }
  // Switches to the walking controls first, so that the checks on the driving controls and the car
  // camera show a real change back.
  scene.hud().ChangeControlToTps(
      scene.world.CreateObject("Cow").transform());  // the animal walked out
  Run(0.2f);
  ASSERT_EQ(currentObjective(), 1);
  ClosePanels();

  EXPECT_FALSE(door().GetBool("DoorOpen"));
  EXPECT_FALSE(body().isKinematic);
  EXPECT_TRUE(car().enabled());
  EXPECT_TRUE(scene.hud().DriveControls->activeSelf());
  EXPECT_TRUE(scene.hud().Car_camera->activeSelf());
  EXPECT_FALSE(scene.hud().ThirdPersonControl->activeSelf());
  Run(1);
  // The parameter turns false at once, but the swing takes time, so the door's progress is checked
  // only after another second.
  EXPECT_EQ(door().progress(), 0) << "the door swings shut";
}

INSTANTIATE_TEST_SUITE_P(HandBacks, DriveTruckAgainTest,
                         testing::Values(HandBackCase{"AfterParking", true},
                                         HandBackCase{"DoorNeverOpened", false}),
                         [](const testing::TestParamInfo<HandBackCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace ark
