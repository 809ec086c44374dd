// The player's vehicles, the helicopter and the animals, instantiated from their templates onto a
// flat road with real physics: they drive, turn, stop, fly and walk as a player expects.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/scene_director.h"
#include "engine/store/sqlite_store.h"
#include "level/BikeComponents.h"
#include "level/VehicleProperties.h"
#include "platform/animation.h"
#include "platform/game_object.h"
#include "platform/helicopter.h"
#include "platform/layers.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/traffic.h"
#include "platform/transform.h"
#include "platform/vehicle.h"
#include "platform/walker.h"
#include "platform/world.h"
#include "support/temp_dir.h"

namespace ark {
namespace {

// Puts templates into a physics world and judges them by how they move, not by their settings. The
// shared fixture lays the road and installs the layers, the preferences store and the scene
// director. A test then spawns a template, gives its controller an input, steps the world, and
// reads transforms and speeds. Input stays in force until the next call sets another, so each
// phase of a test starts from the motion the phase before left behind. The bike tests go further,
// following the rider's bodies and joints through a throw and a return from the pool.
constexpr float kStep = 0.02f;

// The road is a box one unit thick centred at y = -0.5, which puts its surface at y = 0. A height
// in these tests therefore reads directly as height above the road.
class TemplateOnRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here makes GoogleTest skip the test body, so no test runs without its
    // layers.
    ASSERT_TRUE(Layers::LoadFile(std::string(ARK_CONTENT_DIR) + "/layers.json"));
    store_.emplace(dir_.path());
    PlayerPrefs::Install(&*store_);
    director_ = &SceneDirector::Install(world_, ARK_CONTENT_DIR);
    GameObject& road = world_.CreateObject("road");
    road.transform().SetPosition({0, -0.5f, 0});
    road.AddComponent<BoxCollider>().size = {600, 1, 600};
  }
  // Runs before the members are destroyed, so PlayerPrefs lets go of its pointer to `store_` while
  // the store still exists.
  void TearDown() override { PlayerPrefs::Install(nullptr); }

  // Fatal assertions need a function that returns void, and this one returns a reference. It
  // records the director's error as a failure, then throws to end the test before a null object is
  // used.
  GameObject& Spawn(const std::string& name, Vec3 position) {
    GameObject* object = director_->Instantiate(name, position, kQuatIdentity);
    EXPECT_NE(object, nullptr) << director_->lastError();
    if (!object) throw std::runtime_error(name + " did not instantiate");
    return *object;
  }

  // Adding a half rounds to the nearest whole step: 0.5 s is 25 steps and 2 s is 100. Plain
  // truncation could lose a step when the float division lands just under a whole number.
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5f); ++i) world_.Step(kStep);
  }

  /// Steps until `done` holds; the seconds it took, or nullopt after `limit` seconds.
  template <typename Done>
  std::optional<float> RunUntil(Done done, float limit) {
    // The condition is asked before each step, so one that already holds gives 0 without moving
    // the world. That 0 still counts as success to callers, who test whether the optional has a
    // value.
    for (float t = 0; t < limit; t += kStep) {
      if (done()) return t;
      world_.Step(kStep);
    }
    return std::nullopt;
  }

  // Destruction runs in reverse order of declaration: the world goes first, then the store, then
  // the directory the store was opened with. Keep that order when adding members.
  TempDir dir_;
  // Optional because it can only be opened in SetUp, once the directory's path is known.
  std::optional<SqliteStore> store_;
  World world_;
  SceneDirector* director_ = nullptr;
};

// Limits in seconds for one vehicle. With 2.5, 6 and 3, the pickup must reach 50 km/h no sooner
// than 2.5 s and within 6 s, and must brake to a stand within 3 s.
struct VehicleCase {
  const char* name;
  float quickestTo50Kmh;  // full throttle from standing: a heavy vehicle is not a sports car,
  float slowestTo50Kmh;   // nor is any of them a crawler
  float brakeSeconds;     // full brake from 50 km/h to standing
};

// GoogleTest finds this by argument type, so it must stay in the namespace of VehicleCase. Without
// it a failing case would be printed as raw bytes.
void PrintTo(const VehicleCase& c, std::ostream* os) {
  *os << c.name;
}

class VehicleHandling : public TemplateOnRoad, public ::testing::WithParamInterface<VehicleCase> {};

TEST_P(VehicleHandling, DrivesTurnsAndStopsOnItsWheels) {
  const VehicleCase& c = GetParam();
  GameObject& vehicle = Spawn(c.name, {0, 1, 0});
  auto* car = vehicle.GetComponent<CarController>();
  ASSERT_NE(car, nullptr);
  // The vehicle is spawned above its resting height, so it needs time to drop and settle before
  // its height and speed mean anything.
  Run(2);

  // The root rests at the wheel centres, which is where the body model puts its tyres.
  EXPECT_NEAR(vehicle.transform().position().y, car->wheelRadius, 0.08f);
  EXPECT_NEAR(vehicle.transform().up().y, 1, 0.01f);
  EXPECT_NEAR(car->speedKmh(), 0, 0.5f);

  // The first value is the throttle, the second the steering and the third the brake.
  car->SetInput(1, 0, 0, false);
  // The slowest allowed time doubles as the time limit, so a result at all proves the upper bound
  // and only the lower one is left to compare.
  const auto to50 = RunUntil([&] { return car->speedKmh() >= 50; }, c.slowestTo50Kmh);
  ASSERT_TRUE(to50) << "below 50 km/h after " << c.slowestTo50Kmh << " s: " << car->speedKmh();
  EXPECT_GE(*to50, c.quickestTo50Kmh);
  EXPECT_NEAR(vehicle.transform().position().x, 0, 0.5f);  // runs straight

  // Full lock with the throttle held: it swings round and keeps its wheels on the road.
  float lowest_up = 1;
  float turned = 0;  // degrees, summed step by step: a fast car may go round more than once
  car->SetInput(1, 1, 0, false);
  // 200 steps of 0.02 s make four seconds of turning.
  for (int i = 0; i < 200; ++i) {
    const Vec3 before = vehicle.transform().forward();
    world_.Step(kStep);
    const float dot = glm::dot(before, vehicle.transform().forward());
    // Rounding can push the dot product of two unit vectors slightly above 1, where acos gives NaN
    // and would spoil the whole sum. The clamp prevents that.
    turned += glm::degrees(std::acos(std::clamp(dot, -1.0f, 1.0f)));
    lowest_up = std::min(lowest_up, vehicle.transform().up().y);
  }
  // The y of the up vector is the cosine of the tilt, so 0.9 allows a lean of about 25 degrees.
  EXPECT_GT(lowest_up, 0.9f);
  EXPECT_GT(turned, 45);
  EXPECT_LE(car->speedKmh(), car->maxSpeedKmh + 5);

  // The turn may have cost speed, so the vehicle is straightened and brought back to at least 50
  // km/h before the braking is timed.
  car->SetInput(1, 0, 0, false);
  ASSERT_TRUE(RunUntil([&] { return car->speedKmh() >= 50; }, c.slowestTo50Kmh));
  car->SetInput(0, 0, 1, false);
  // Below 1 km/h counts as standing, since a simulated body may never read exactly zero.
  const auto stop = RunUntil([&] { return car->speedKmh() < 1; }, c.brakeSeconds);
  EXPECT_TRUE(stop) << "still at " << car->speedKmh() << " km/h after " << c.brakeSeconds << " s";
  EXPECT_GT(vehicle.transform().up().y, 0.9f);

  // Parking opens the door through the door animator that VehicleProperties holds.
  auto* properties = vehicle.GetComponent<VehicleProperties>();
  ASSERT_NE(properties, nullptr);
  Animator* door = properties->AnimatedDoor.get();
  ASSERT_NE(door, nullptr);
  EXPECT_EQ(door->gameObject().name(), "Door");
  door->SetBool("DoorOpen", true);
  Run(2);
  // A progress of 1 is the end of the opening motion. The angle check after it shows that the door
  // itself turned, not just the animator's counter.
  EXPECT_FLOAT_EQ(door->progress(), 1);
  EXPECT_NE(door->transform().localEulerAngles(), Vec3(0));
}

// The last argument names each test after its template, so a failure tells which vehicle is at
// fault.
INSTANTIATE_TEST_SUITE_P(PlayerVehicles, VehicleHandling,
                         ::testing::Values(VehicleCase{"Vehicle_Pickup", 2.5f, 6, 3},
                                           VehicleCase{"Vehicle_LivestockTruck", 3.5f, 9, 4},
                                           VehicleCase{"Vehicle_BigTruck", 4, 10, 4},
                                           VehicleCase{"Vehicle_OffRoad", 2.5f, 6, 3},
                                           VehicleCase{"Vehicle_TractorTrailer", 4, 10, 4},
                                           VehicleCase{"Vehicle_Bus", 4, 10, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

// Animals are stowed at the vehicle's "CargoBed" mark; once released they stand on the bed's
// floor and walk out over its open back.
class CargoBed : public TemplateOnRoad, public ::testing::WithParamInterface<const char*> {};

TEST_P(CargoBed, ReleasedAnimalStandsOnTheFloorAndWalksOutAtTheBack) {
  GameObject& vehicle = Spawn(GetParam(), {0, 1, 0});
  Run(2);
  vehicle.GetComponent<VehicleProperties>()->DeactiveVehicle();
  const Transform* bed = vehicle.transform().Find("CargoBed");
  ASSERT_NE(bed, nullptr);
  GameObject& sheep = Spawn("Animal_Sheep", bed->position());
  sheep.transform().SetParent(&vehicle.transform(), true);
  Run(0.5f);
  EXPECT_TRUE(sheep.GetComponent<WalkerController>()->isGrounded());
  // The mark does two jobs: the animal is spawned at it, and its height is taken as that of the
  // floor. A mark set above or below the floor fails here.
  EXPECT_NEAR(sheep.transform().position().y, bed->position().y, 0.05f);

  // The vehicle was spawned unturned, so negative z leads to its back.
  sheep.GetComponent<WalkerInput>()->SetMove({0, -1});
  Run(6);
  // Height 0 is the road, so the sheep has stepped down from the bed and is not stuck at its edge.
  EXPECT_NEAR(sheep.transform().position().y, 0, 0.05f);
  // The mark's position is read afresh, so the two units are measured from where the bed is now.
  EXPECT_LT(sheep.transform().position().z, bed->position().z - 2);
}

INSTANTIATE_TEST_SUITE_P(AnimalCarriers, CargoBed,
                         ::testing::Values("Vehicle_Pickup", "Vehicle_LivestockTruck",
                                           "Vehicle_BigTruck", "Vehicle_TractorTrailer"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(TemplateOnRoad, HelicopterLiftsOffAndHoldsItsHeight) {
  GameObject& heli = Spawn("Helicopter", {0, 1, 0});
  auto* controller = heli.GetComponent<HelicopterController>();
  ASSERT_NE(controller, nullptr);
  Run(1);
  EXPECT_TRUE(controller->isGrounded());

  // The first value is the lift: three seconds of it must carry the helicopter above 9.
  controller->SetInput(1, 0, 0, 0);
  Run(3);
  EXPECT_GT(heli.transform().position().y, 9);
  controller->SetInput(0, 0, 0, 0);
  // Lets the climb die away before the height is noted. Any rise left over would count against the
  // 0.3 allowed in the next two seconds.
  Run(2);
  const float height = heli.transform().position().y;
  Run(2);
  EXPECT_NEAR(heli.transform().position().y, height, 0.3f);
  EXPECT_GT(heli.transform().up().y, 0.98f);
}

TEST_F(TemplateOnRoad, EveryAnimalWalksAndRunsOnTheGround) {
  float x = 0;
  for (const char* name : {"Animal_Cow", "Animal_Sheep", "Animal_Dog"}) {
    SCOPED_TRACE(name);
    // Animals from earlier rounds stay in the world, so each new one starts 10 further along x: at
    // 10, 20 and 30.
    GameObject& animal = Spawn(name, {x += 10, 0, 0});
    auto* walker = animal.GetComponent<WalkerController>();
    auto* input = animal.GetComponent<WalkerInput>();
    auto* animator = animal.GetComponent<Animator>();
    ASSERT_NE(walker, nullptr);
    ASSERT_NE(input, nullptr);
    ASSERT_NE(animator, nullptr);
    input->SetMove({0, 1});
    Run(2);
    EXPECT_TRUE(walker->isGrounded());
    EXPECT_NEAR(walker->speed(), walker->walkSpeed, 0.05f);
    // Two seconds of walking must cover at least 1.5 seconds' worth at full pace, which leaves
    // half a second for getting up to speed.
    EXPECT_GT(animal.transform().position().z, walker->walkSpeed * 1.5f);
    EXPECT_NEAR(animal.transform().position().y, 0, 0.05f);
    EXPECT_GT(animator->GetFloat("InputMagnitude"), 0);

    input->SetMove({1, 0});
    input->SetRun(true);
    Run(2);
    EXPECT_NEAR(walker->speed(), walker->runSpeed, 0.05f);
    // The speed check alone would accept a template whose run is no faster than its walk.
    EXPECT_GT(walker->runSpeed, walker->walkSpeed);
  }
}

TEST_F(TemplateOnRoad, TrafficBikeStandsOnItsWheelsAndThrowsItsRiderAsOneRagdoll) {
  world_.Find("road")->SetLayer(Layers::NameToLayer("Road"));
  // Created before the bike, so that errors logged while it is being spawned are caught too.
  LogCapture log;
  GameObject& bike = Spawn("Traffic_Motorbike", {0, 0.6f, 0});
  Run(2);  // no road graph: it stands where it is, held up by its balance
  EXPECT_NEAR(bike.GetComponent<BikeControl>()->lean(), 0, 2);
  EXPECT_NEAR(bike.transform().position().y, 0.5f, 0.05f);
  auto& parts = *bike.GetComponent<BikeComponents>();
  ASSERT_TRUE(parts.driver);
  // ThrowOff clears `driver`, so the rider is held by its own reference to follow it afterwards.
  GameObject& rider = *parts.driver;
  // Where each joint meets the part it hangs from, in that part's space.
  std::vector<std::pair<Joint*, Vec3>> joints;
  // The anchor goes to world space and from there into the connected part's space. Taking both
  // back to world space after the fall gives two points that coincide while the joint holds, and
  // the distance between them shows any stretch.
  for (Joint* joint : rider.GetComponentsInChildren<Joint>())
    joints.emplace_back(joint, joint->connectedBody->transform().InverseTransformPoint(
                                   joint->transform().TransformPoint(joint->anchor)));
  // Nine bodies joined as a tree need eight joints, one fewer than the bodies.
  ASSERT_EQ(joints.size(), 8u);  // nine bodies: pelvis, torso, head, two arms, two legs of two
  parts.ThrowOff();
  Run(3);
  EXPECT_FALSE(parts.driver);
  // A kinematic body ignores forces, so one left that way would hang in place and drag at the
  // rest.
  for (Rigidbody* body : rider.GetComponentsInChildren<Rigidbody>())
    EXPECT_FALSE(body->isKinematic) << body->gameObject().name();
  for (const auto& [joint, meeting] : joints)  // every joint held
    EXPECT_LT(glm::distance(joint->transform().TransformPoint(joint->anchor),
                            joint->connectedBody->transform().TransformPoint(meeting)),
              0.05f)
        << joint->gameObject().name();
  // Flung back off the bike, it lies on the road.
  EXPECT_GT(glm::distance(rider.transform().position(), bike.transform().position()), 3);
  // Together the two heights mean lying on the surface: not still up at the seat, and not sunk
  // through the road.
  EXPECT_LT(rider.transform().position().y, 0.5f);
  EXPECT_GT(rider.transform().position().y, 0);
  for (const LogCapture::Line& line : log.Lines())
    EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

TEST_F(TemplateOnRoad, TrafficBikeBackFromThePoolHasANewRiderInTheSeat) {
  world_.Find("road")->SetLayer(Layers::NameToLayer("Road"));
  LogCapture log;
  GameObject& bike = Spawn("Traffic_Motorbike", {0, 0.6f, 0});
  auto& parts = *bike.GetComponent<BikeComponents>();
  ASSERT_TRUE(parts.driver);
  // Noted while the first rider is seated, because the throw clears `driver`. The new rider must
  // match both the parent and the place.
  const Transform* seat = parts.driver->transform().parent();
  const Vec3 seated_at = parts.driver->transform().localPosition();
  Run(1);
  parts.ThrowOff();
  Run(1);
  ASSERT_FALSE(parts.driver);
  bike.SetActive(false);  // back to the pool
  bike.SetActive(true);   // and out again
  ASSERT_TRUE(parts.driver);
  GameObject& rider = *parts.driver;
  EXPECT_EQ(rider.transform().parent(), seat);
  EXPECT_NEAR(glm::distance(rider.transform().localPosition(), seated_at), 0, 1e-4f);
  // As many joints as the first rider had, so the newcomer is a complete ragdoll that can be
  // thrown in its turn.
  EXPECT_EQ(rider.GetComponentsInChildren<Joint>().size(), 8u);
  // A seated rider is carried by the bike: its bodies are kinematic and its colliders off, so it
  // neither falls nor pushes against the bike.
  for (Rigidbody* body : rider.GetComponentsInChildren<Rigidbody>())
    EXPECT_TRUE(body->isKinematic) << body->gameObject().name();
  for (Collider* collider : rider.GetComponentsInChildren<Collider>())
    EXPECT_FALSE(collider->enabled()) << collider->gameObject().name();
  // This must point at the new rider's body, not at the one lying on the road.
  EXPECT_EQ(parts.forcePoint.get(), rider.GetComponent<Rigidbody>());
  EXPECT_TRUE(parts.driving);
  // Another second of physics shows that the new rider stays seated and the bike still balances.
  Run(1);
  EXPECT_TRUE(parts.driver);
  EXPECT_NEAR(bike.GetComponent<BikeControl>()->lean(), 0, 2);
  for (const LogCapture::Line& line : log.Lines())
    EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

}  // namespace
}  // namespace ark
