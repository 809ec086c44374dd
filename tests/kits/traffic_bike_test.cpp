// The traffic motorbike: riding on its own wheels, leaning into turns, crashing and coming
// back from the pool with its rider.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "kits/walker_math.h"
#include "level/BikeComponents.h"
#include "platform/game_object.h"
#include "platform/layers.h"
#include "platform/physics.h"
#include "platform/traffic.h"
#include "platform/transform.h"
#include "platform/world.h"
#include "traffic/CreateAI.h"
#include "traffic/DestroyGameObject.h"
#include "traffic/traffic_test_scene.h"
#include "traffic_roads.h"

namespace ark {
namespace {

using namespace traffic_test;

// A one-body rider, kinematic and its collider off while riding.
GameObject& Rider(World& w) {
  GameObject& rider = w.CreateObject("Rider");
  rider.AddComponent<Rigidbody>().isKinematic = true;
  rider.AddComponent<BoxCollider>().SetEnabled(false);
  return rider;
}

// A traffic motorbike as the game's template builds it, with a one-body rider.
GameObject& Bike(World& w) {
  GameObject& bike = w.CreateObject("Bike");
  bike.SetActive(false);
  bike.SetTag("Vehicle");
  bike.SetLayer(Layers::NameToLayer("Vehicle"));
  auto& box = bike.AddComponent<BoxCollider>();
  box.size = {0.3f, 0.7f, 2};
  box.center = {0, 0.15f, 0};
  bike.AddComponent<Rigidbody>().mass = 180;
  auto& driver = bike.AddComponent<AIVehicle>();
  driver.bodyLength = 2;
  driver.cruiseSpeed = 10;
  auto& control = bike.AddComponent<BikeControl>();
  control.crashed = {&bike, "BikeComponents", "ThrowOff", {}};
  auto& despawn = bike.AddComponent<DestroyGameObject>();
  despawn.vehicle = true;
  despawn.myRoot = &bike;
  GameObject& rider = Rider(w);
  rider.transform().SetParent(&bike.transform(), false);
  rider.transform().SetLocalPosition({0, 0.7f, -0.2f});
  auto& parts = bike.AddComponent<BikeComponents>();
  parts.driver = &rider;
  parts.forcePoint = rider.GetComponent<Rigidbody>();
  parts.riderTemplate = "BikeRider";
  bike.SetActive(true);
  return bike;
}

// A circle of `radius` round the origin, counter-clockwise seen from above: a left turn
// without end.
std::vector<Node*> Circle(TrafficScene& scene, float radius) {
  std::vector<Node*> road;
  for (int i = 0; i < 24; ++i) {
    const float angle = glm::radians(i * 15.0f);
    road.push_back(&scene.AddNode("C" + std::to_string(i),
                                  {radius * std::sin(angle), 0, -radius * std::cos(angle)}, 0.01f));
  }
  TrafficScene::Link(road, true);
  return road;
}

// One bike, the only vehicle of its pool, spawned at the first point of the road `make` lays.
template <typename Road>
GameObject& SpawnBike(TrafficScene& scene, std::vector<Node*>& road, Road make) {
  scene.scenes().templates["Bike"] = Bike;
  scene.scenes().templates["BikeRider"] = Rider;
  scene.manager().vehicles = {"Bike"};
  scene.manager().maxVehicles = 1;
  road = make(scene);
  return SpawnAt(QuietSpawner(scene), *road[0]);
}

GameObject& SpawnBike(TrafficScene& scene, std::vector<Node*>& road) {
  return SpawnBike(scene, road, [](TrafficScene& s) { return Square(s, ""); });
}

// What a ride showed: its lean against the lean its speed and turn rate balance, and how it
// kept to the road's centre line.
struct Ride {
  float most_left = 0, most_right = 0;  // [degrees]
  float excess = 0;    // most the lean went past the balanced lean, the same way [degrees]
  float furthest = 0;  // from the centre line [m]
  float lowest = 10, highest = 0;  // of its root [m]
  float way = 0;                   // distance ridden [m]
  float past = 0;                  // on the straight: how far it swung past the centre line [m]
  int crossings = 0;               // on the straight: how often it crossed the centre line
  float lean_sum = 0, balanced_sum = 0;  // over the last 10 s [degrees × steps]
};

// The figures of a ride, in the test's XML report (--gtest_output=xml).
void Record(const Ride& ride) {
  const std::pair<const char*, float> figures[] = {
      {"most_left", ride.most_left},
      {"most_right", ride.most_right},
      {"excess", ride.excess},
      {"furthest", ride.furthest},
      {"past", ride.past},
      {"crossings", ride.crossings},
      {"way", ride.way},
      {"settled_lean", ride.lean_sum * kStep / 10},
      {"balanced_lean", ride.balanced_sum * kStep / 10}};
  for (const auto& [name, value] : figures)
    testing::Test::RecordProperty(name, std::to_string(value));
}

Ride Watch(TrafficScene& scene, const GameObject& bike, const std::vector<Node*>& road, bool loop,
           float seconds) {
  const auto& control = *bike.GetComponent<BikeControl>();
  const auto& body = *bike.GetComponent<Rigidbody>();
  Ride ride;
  Vec3 last = bike.transform().position();
  const int steps = static_cast<int>(seconds / kStep);
  float side = last.x > 0 ? 1.0f : -1.0f;
  for (int i = 0; i < steps; ++i) {
    scene.world().Step(kStep);
    const Vec3 at = bike.transform().position();
    ride.way += glm::length(at - last);
    last = at;
    const float lean = control.lean();
    ride.most_left = std::max(ride.most_left, lean);
    ride.most_right = std::min(ride.most_right, lean);
    const float speed = glm::length(walker::Flat(body.velocity()));
    const float balanced = -glm::degrees(std::atan(speed * body.angularVelocity().y / 9.81f));
    if (std::abs(balanced) > 2 && lean * balanced > 0)
      ride.excess = std::max(ride.excess, std::abs(lean) - std::abs(balanced));
    if (i >= steps - static_cast<int>(10 / kStep)) {
      ride.lean_sum += lean;
      ride.balanced_sum += balanced;
    }
    ride.furthest = std::max(ride.furthest, DistanceToRoad(at, road, loop));
    ride.lowest = std::min(ride.lowest, at.y);
    ride.highest = std::max(ride.highest, at.y);
    if (!loop && at.x * side < -0.02f) {  // clear of the centre line, on its other side
      ++ride.crossings;
      side = -side;
    }
    if (!loop && ride.crossings > 0) ride.past = std::max(ride.past, std::abs(at.x));
  }
  Record(ride);
  return ride;
}

TEST(TrafficBikeTest, RidesTheLoopOnItsWheelsLeaningIntoTheTurnsNoFurtherThanTheyNeed) {
  TrafficScene scene;
  std::vector<Node*> road;
  GameObject& bike = SpawnBike(scene, road);
  const auto& control = *bike.GetComponent<BikeControl>();
  scene.Run(1);  // settles onto its springs
  const Ride ride = Watch(scene, bike, road, true, 40);
  EXPECT_FALSE(control.isCrashed());
  EXPECT_GT(ride.way, 240);  // more than once round the 240 m loop
  // Counter-clockwise round the square: every turn is to the left, a positive roll.
  EXPECT_GT(ride.most_left, 10);
  EXPECT_LE(ride.most_left, control.maxLean + 1);
  EXPECT_GE(ride.most_right, -10);  // standing up out of a bend, not leaning the other way
  EXPECT_LT(ride.excess, 3);        // never leant much further than its turn balances
  EXPECT_LT(ride.furthest, 3);      // within its lane width of the centre line
  EXPECT_GT(ride.lowest, 0.3f);     // on its springs at its ride height, lower when leant over
  EXPECT_LT(ride.highest, 0.6f);
}

TEST(TrafficBikeTest, OnACircleItSettlesOnTheLeanItsSpeedAndTurnBalance) {
  TrafficScene scene;
  std::vector<Node*> road;
  GameObject& bike = SpawnBike(scene, road, [](TrafficScene& s) { return Circle(s, 30); });
  const Ride ride = Watch(scene, bike, road, true, 30);
  const float speed = glm::length(bike.GetComponent<Rigidbody>()->velocity());
  const float steps = 10 / kStep;
  // atan(v² / (g r)): the lean that balances the circle at its speed.
  EXPECT_NEAR(ride.lean_sum / steps, glm::degrees(std::atan(speed * speed / (9.81f * 30))), 2);
  EXPECT_NEAR(ride.lean_sum / steps, ride.balanced_sum / steps, 1.5f);
  EXPECT_LT(ride.excess, 5);
  EXPECT_GE(ride.most_right, -1);  // a left turn throughout: it never leans right
  EXPECT_LT(ride.furthest, 1);
}

TEST(TrafficBikeTest, PutOffItsLaneOnAStraightItSteersBackWithoutWeaving) {
  TrafficScene scene;
  std::vector<Node*> road;
  GameObject& bike = SpawnBike(scene, road, [](TrafficScene& s) { return Straight(s); });
  scene.Run(4);  // under way along the centre line
  bike.transform().SetPosition(bike.transform().position() + Vec3{1, 0, 0});
  const Ride ride = Watch(scene, bike, road, false, 12);
  EXPECT_LE(ride.crossings, 1);  // back across to its lane once, then no swinging about it
  EXPECT_LT(ride.past, 0.25f);
  EXPECT_LT(std::max(ride.most_left, -ride.most_right), 10);
  EXPECT_LT(std::abs(bike.transform().position().x), 0.05f);
  EXPECT_LT(std::abs(bike.GetComponent<BikeControl>()->lean()), 1);
}

TEST(TrafficBikeTest, TurningBackAtSpeedItBrakesOnItsLaneBeforeItTurns) {
  TrafficScene scene;
  std::vector<Node*> road;
  GameObject& bike = SpawnBike(scene, road, [](TrafficScene& s) { return Straight(s); });
  GameObject& bay = scene.world().CreateObject("Bay");
  bay.transform().SetPosition({0, 0, 120});
  scene.manager().keepClear = {&bay};  // a task needs the road ahead: it turns back at speed
  const Ride ride = Watch(scene, bike, road, false, 30);
  EXPECT_GT(ride.way, 100);        // it rode there and back
  EXPECT_LT(ride.furthest, 3.5f);  // swung round at riding speed: 4.7 m
  EXPECT_FALSE(bike.GetComponent<BikeControl>()->isCrashed());
}

TEST(TrafficBikeTest, AStruckBikeThrowsItsRiderFallsAndLeavesTheRoadLater) {
  TrafficScene scene;
  std::vector<Node*> road;
  GameObject& bike = SpawnBike(scene, road);
  scene.Run(4);
  const auto& parts = *bike.GetComponent<BikeComponents>();
  ASSERT_TRUE(parts.driver);
  Ram(scene, bike);
  scene.Run(0.6f);
  EXPECT_TRUE(bike.GetComponent<BikeControl>()->isCrashed());
  EXPECT_FALSE(parts.driving);
  EXPECT_FALSE(parts.driver);
  scene.Run(3);
  EXPECT_FALSE(bike.GetComponent<Rigidbody>()->isKinematic);
  EXPECT_TRUE(bike.activeSelf());
  // The wreck does not lie on the road for good, even with the player beside it.
  const int vehicles = scene.manager().currentVehicles;
  scene.Run(7);
  EXPECT_FALSE(bike.activeSelf());
  EXPECT_EQ(scene.manager().currentVehicles, vehicles - 1);
}
struct ReuseCase {
  const char* name;
  float off_for;  // how long after the crash the bike is back in traffic [s]
};

class TrafficBikeReuseTest : public testing::TestWithParam<ReuseCase> {};

TEST_P(TrafficBikeReuseTest, ACrashedBikeComesBackFromThePoolUprightWithANewRider) {
  TrafficScene scene;
  std::vector<Node*> road;
  GameObject& bike = SpawnBike(scene, road);
  auto& parts = *bike.GetComponent<BikeComponents>();
  const auto& control = *bike.GetComponent<BikeControl>();
  const auto& body = *bike.GetComponent<Rigidbody>();
  scene.Run(4);
  Handle<GameObject> thrown = parts.driver;
  Ram(scene, bike);
  scene.Run(0.6f);
  ASSERT_TRUE(control.isCrashed());
  ASSERT_FALSE(parts.driver);
  parts.deadRider();  // the scene event for a dead rider: the status must not outlive the crash
  // The player drives off: the wreck goes back to the pool.
  scene.world().Destroy(*scene.world().Find("Ram"));
  scene.manager().player = &scene.player();
  scene.player().transform().SetPosition({0, 0, 1000});
  scene.Run(GetParam().off_for - 0.6f);
  ASSERT_FALSE(bike.activeSelf());
  EXPECT_EQ(scene.manager().currentVehicles, 0);
  EXPECT_EQ(static_cast<bool>(thrown), GetParam().off_for < 10);  // removed 10 s after the throw

  scene.player().transform().SetPosition({0, 0, 0});
  CreateAI& spawner = *scene.world().FindObjectOfType<CreateAI>();
  ASSERT_EQ(&SpawnAt(spawner, *road[0]), &bike);
  ASSERT_TRUE(parts.driver);
  GameObject& rider = *parts.driver;
  EXPECT_NE(&rider, thrown.get());
  EXPECT_EQ(rider.transform().parent(), &bike.transform());
  EXPECT_NEAR(glm::length(rider.transform().localPosition() - Vec3{0, 0.7f, -0.2f}), 0, 1e-4f);
  EXPECT_TRUE(rider.GetComponent<Rigidbody>()->isKinematic);
  EXPECT_EQ(parts.forcePoint.get(), rider.GetComponent<Rigidbody>());
  EXPECT_TRUE(parts.driving);
  EXPECT_EQ(bike.GetComponent<AIVehicle>()->vehicleStatus, VehicleStatus::AI);
  EXPECT_FALSE(control.isCrashed());
  EXPECT_NEAR(glm::length(body.velocity()), 0, 1e-3f);
  EXPECT_NEAR(bike.transform().up().y, 1, 1e-4f);

  const Ride ride = Watch(scene, bike, road, true, 12);
  EXPECT_FALSE(control.isCrashed());
  EXPECT_GT(ride.way, 80);
  EXPECT_LE(ride.most_left, control.maxLean + 1);
  EXPECT_LT(ride.furthest, 3);
  EXPECT_EQ(parts.driver.get(), &rider);  // still in the seat
  EXPECT_EQ(rider.transform().parent(), &bike.transform());
}

INSTANTIATE_TEST_SUITE_P(Returns, TrafficBikeReuseTest,
                         testing::Values(ReuseCase{"WhileTheThrownRiderStillLies", 3},
                                         ReuseCase{"AfterTheThrownRiderIsRemoved", 12}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ark
