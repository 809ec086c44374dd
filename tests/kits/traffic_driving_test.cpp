// Traffic driving: lanes, bends, braking, junctions, collisions and broken road graphs.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "level/BikeComponents.h"
#include "platform/game_object.h"
#include "platform/layers.h"
#include "platform/physics.h"
#include "platform/traffic.h"
#include "platform/transform.h"
#include "platform/world.h"
#include "traffic/CreateAI.h"
#include "traffic/traffic_test_scene.h"

namespace ark {
namespace {

using traffic_test::kStep;
using traffic_test::TrafficScene;

float DistanceToSegment(Vec3 p, Vec3 a, Vec3 b) {
  const Vec2 pa{p.x - a.x, p.z - a.z}, ba{b.x - a.x, b.z - a.z};
  const float t = glm::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * t);
}

float DistanceToRoad(Vec3 p, const std::vector<Node*>& road, bool loop) {
  float best = 1e9f;
  const std::size_t n = road.size();
  for (std::size_t i = 0; i + 1 < n + (loop ? 1 : 0); ++i)
    best = std::min(best, DistanceToSegment(p, road[i]->transform().position(),
                                            road[(i + 1) % n]->transform().position()));
  return best;
}

// A square of 60 m sides with a point every 20 m, running counter-clockwise seen from above.
std::vector<Node*> Square(TrafficScene& scene, const std::string& mode, float width = 3) {
  std::vector<Node*> road;
  const std::vector<Vec2> corners{{-30, -30}, {30, -30}, {30, 30}, {-30, 30}};
  for (int side = 0; side < 4; ++side)
    for (int step = 0; step < 3; ++step) {
      const Vec2 at = glm::mix(corners[side], corners[(side + 1) % 4], step / 3.0f);
      road.push_back(
          &scene.AddNode("N" + std::to_string(road.size()), {at.x, 0, at.y}, width, mode));
    }
  TrafficScene::Link(road, true);
  return road;
}

CreateAI& QuietSpawner(TrafficScene& scene) {
  CreateAI& spawner = scene.AddSpawner({0, 0, -250});
  spawner.createVehicles = false;
  spawner.createHumans = false;
  scene.world().Step(kStep);
  return spawner;
}

GameObject& SpawnAt(CreateAI& spawner, Node& node) {
  spawner.InstantiateVehicle(node);
  GameObject* car = spawner.AiVehicleCreated.get();
  EXPECT_TRUE(car);
  return *car;
}

struct LaneCase {
  const char* name;
  const char* mode;
};

class TrafficLaneTest : public testing::TestWithParam<LaneCase> {};

TEST_P(TrafficLaneTest, KeepsItsLaneRoundTheLoopWithoutFallingThrough) {
  TrafficScene scene;
  scene.player().transform().SetPosition({0, 0, 0});
  const std::vector<Node*> road = Square(scene, GetParam().mode);
  CreateAI& spawner = QuietSpawner(scene);
  std::vector<GameObject*> cars{&SpawnAt(spawner, *road[0]), &SpawnAt(spawner, *road[6])};
  std::vector<Vec3> start;
  for (GameObject* car : cars) start.push_back(car->transform().position());
  float travelled = 0;
  for (int i = 0; i < static_cast<int>(60 / kStep); ++i) {
    scene.world().Step(kStep);
    for (GameObject* car : cars) {
      const Vec3 p = car->transform().position();
      ASSERT_LE(DistanceToRoad(p, road, true), 3 * 1.5f) << "step " << i;  // lane, some slack
      ASSERT_NEAR(p.y, 0.5f, 0.05f);
    }
    travelled += cars[0]->GetComponent<AIVehicle>()->speed() * kStep;
  }
  EXPECT_GT(travelled, 240);  // more than once round
}

INSTANTIATE_TEST_SUITE_P(Roads, TrafficLaneTest,
                         testing::Values(LaneCase{"OneWay", ""}, LaneCase{"TwoWay", "TwoWay"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A straight road along +Z from z = 0 to 200.
std::vector<Node*> Straight(TrafficScene& scene, int points = 11) {
  std::vector<Node*> road;
  for (int i = 0; i < points; ++i)
    road.push_back(&scene.AddNode("S" + std::to_string(i), {0, 0, i * 20.0f}, 0.01f));
  TrafficScene::Link(road);
  return road;
}

TEST(TrafficDrivingTest, SlowsForABendAndCruisesOnTheStraight) {
  TrafficScene scene;
  const std::vector<Node*> road = Square(scene, "");
  CreateAI& spawner = QuietSpawner(scene);
  GameObject& car = SpawnAt(spawner, *road[0]);
  const auto& driver = *car.GetComponent<AIVehicle>();
  float slowest_at_corner = 1e9f, fastest = 0;
  for (int i = 0; i < static_cast<int>(30 / kStep); ++i) {
    scene.world().Step(kStep);
    const Vec3 p = car.transform().position();
    const bool near_corner = std::abs(std::abs(p.x) - 30) < 4 && std::abs(std::abs(p.z) - 30) < 4;
    if (near_corner && i > 100) slowest_at_corner = std::min(slowest_at_corner, driver.speed());
    fastest = std::max(fastest, driver.speed());
  }
  EXPECT_NEAR(fastest, driver.cruiseSpeed, 0.5f);
  EXPECT_LT(slowest_at_corner, driver.cruiseSpeed * 0.75f);
}

TEST(TrafficDrivingTest, BrakesToAStopShortOfThePlayer) {
  TrafficScene scene;
  const std::vector<Node*> road = Straight(scene);
  CreateAI& spawner = QuietSpawner(scene);
  GameObject& car = SpawnAt(spawner, *road[0]);
  GameObject& player = scene.player();
  player.SetLayer(Layers::NameToLayer("Player"));
  player.transform().SetPosition({0, 0, 60});
  auto& box = player.AddComponent<BoxCollider>();
  box.size = {2, 2, 4};
  box.center = {0, 1, 0};
  const auto& driver = *car.GetComponent<AIVehicle>();
  scene.Run(3);  // under way
  for (int i = 0; i < static_cast<int>(10 / kStep) && driver.speed() > 0.05f; ++i)
    scene.world().Step(kStep);
  const float gap = 60 - 2 - (car.transform().position().z + 4.5f / 2);
  EXPECT_NEAR(driver.speed(), 0, 0.05f);
  EXPECT_GT(gap, 1);
  EXPECT_LT(gap, 6);
  // The player stays where it is: the car soon gives up and goes back to the pool.
  scene.Run(driver.playerPatience - 0.5f);
  EXPECT_TRUE(car.activeSelf());
  scene.Run(1);
  EXPECT_FALSE(car.activeSelf());
  EXPECT_EQ(scene.manager().currentVehicles, 0);
}

TEST(TrafficDrivingTest, QueuesBehindTheVehicleAhead) {
  TrafficScene scene;
  const std::vector<Node*> road = Straight(scene);
  CreateAI& spawner = QuietSpawner(scene);
  spawner.vehicleInstantiateRaduis = 5;
  GameObject& ahead = SpawnAt(spawner, *road[3]);
  ahead.GetComponent<AIVehicle>()->vehicleStatus = VehicleStatus::EmptyOff;  // parked
  GameObject& behind = SpawnAt(spawner, *road[0]);
  scene.Run(11);
  EXPECT_NEAR(ahead.transform().position().z, 60, 0.01f);
  const float gap = ahead.transform().position().z - behind.transform().position().z - 4.5f;
  EXPECT_GT(gap, 1);
  EXPECT_LT(gap, 6);
  // The one ahead never moves off: the one behind turns round and drives back.
  scene.Run(behind.GetComponent<AIVehicle>()->patience + 4);
  EXPECT_EQ(behind.GetComponent<AIVehicle>()->wayMove, WayMove::Left);
  EXPECT_LT(behind.transform().position().z, 60 - 4.5f - gap - 5);
}

// A ram tagged "Player" sliding sideways into `target` at 15 m/s.
void Ram(TrafficScene& scene, const GameObject& target) {
  GameObject& ram = scene.world().CreateObject("Ram");
  scene.manager().player = &ram;
  ram.SetTag("Player");
  ram.transform().SetPosition(target.transform().position() + Vec3{6, 0.8f, 0});
  ram.AddComponent<BoxCollider>().size = {1.5f, 1.2f, 1.5f};
  auto& body = ram.AddComponent<Rigidbody>();
  body.mass = 1500;
  body.useGravity = false;
  body.SetVelocity({-15, 0, 0});
}

TEST(TrafficDrivingTest, AStruckVehicleStopsWhereItIs) {
  TrafficScene scene;
  const std::vector<Node*> road = Straight(scene);
  CreateAI& spawner = QuietSpawner(scene);
  GameObject& car = SpawnAt(spawner, *road[2]);
  scene.Run(3);
  Ram(scene, car);
  scene.Run(0.6f);
  const auto& driver = *car.GetComponent<AIVehicle>();
  EXPECT_TRUE(driver.isHit());
  EXPECT_NEAR(driver.speed(), 0, 1e-6f);
  scene.Run(2);
  // Shoved aside a little, upright, at rest on the road.
  const Vec3 struck_at = car.transform().position();
  EXPECT_LT(std::abs(struck_at.x), 8);
  EXPECT_NEAR(car.transform().up().y, 1, 1e-3f);
  EXPECT_LT(glm::length(car.GetComponent<Rigidbody>()->velocity()), 1);
  scene.Run(3);
  EXPECT_FALSE(driver.isHit());
  EXPECT_TRUE(car.GetComponent<Rigidbody>()->isKinematic);
  EXPECT_GT(driver.speed(), 1);  // under way again
}

TEST(TrafficDrivingTest, AVehicleShovedAlongByThePlayerLeavesTheRoad) {
  TrafficScene scene;
  const std::vector<Node*> road = Straight(scene);
  CreateAI& spawner = QuietSpawner(scene);
  GameObject& car = SpawnAt(spawner, *road[2]);
  scene.Run(3);
  Ram(scene, car);
  auto& ram = *scene.manager().player->GetComponent<Rigidbody>();
  scene.Run(0.3f);
  ASSERT_TRUE(car.GetComponent<AIVehicle>()->isHit());
  // The player keeps driving into it at 6 m/s, pushing it ahead.
  int steps = 0;
  for (; steps < static_cast<int>(8 / kStep) && car.activeSelf(); ++steps) {
    Vec3 at_car = car.transform().position() - ram.transform().position();
    at_car.y = 0;
    ram.SetVelocity(glm::normalize(at_car) * 6.0f);
    scene.world().Step(kStep);
  }
  EXPECT_FALSE(car.activeSelf());
  EXPECT_GT(steps * kStep, car.GetComponent<AIVehicle>()->hitRecovery - 1);
  EXPECT_EQ(scene.manager().currentVehicles, 0);
}

TEST(TrafficDrivingTest, ABrokenRoadEndTurnsTrafficRoundInsteadOfOffTheGraph) {
  TrafficScene scene;
  const std::vector<Node*> road = Straight(scene, 5);
  road.back()->nextNode = nullptr;                           // missing
  road.front()->previousNode = &road.front()->gameObject();  // pointing at itself
  CreateAI& spawner = QuietSpawner(scene);
  GameObject& car = SpawnAt(spawner, *road[1]);
  float furthest = 0, nearest = 1e9f;
  for (int i = 0; i < static_cast<int>(60 / kStep); ++i) {
    scene.world().Step(kStep);
    const Vec3 p = car.transform().position();
    ASSERT_LE(DistanceToRoad(p, road, false), 3.5f) << "step " << i;  // a turning circle
    furthest = std::max(furthest, p.z);
    nearest = std::min(nearest, p.z);
  }
  EXPECT_GT(furthest, 70);
  EXPECT_LT(nearest, 10);
}

TEST(TrafficDrivingTest, AJunctionLetsOneVehicleThroughAtATime) {
  TrafficScene scene;
  std::vector<Node*> north, east;
  for (int i = 0; i < 9; ++i) {
    north.push_back(&scene.AddNode("V" + std::to_string(i), {0, 0, -80.0f + i * 20}, 0.01f));
    east.push_back(&scene.AddNode("H" + std::to_string(i), {-80.0f + i * 20, 0, 0}, 0.01f));
  }
  TrafficScene::Link(north);
  TrafficScene::Link(east);
  GameObject& crossing = scene.world().CreateObject("Crossing");
  auto& junction = crossing.AddComponent<WaysControl>();
  CreateAI& spawner = QuietSpawner(scene);
  spawner.vehicleInstantiateRaduis = 5;
  GameObject& a = SpawnAt(spawner, *north[2]);
  GameObject& b = SpawnAt(spawner, *east[2]);
  bool both_crossed = false;
  for (int i = 0; i < static_cast<int>(30 / kStep); ++i) {
    scene.world().Step(kStep);
    const float da = glm::length(a.transform().position());
    const float db = glm::length(b.transform().position());
    ASSERT_FALSE(da < junction.radius * 0.5f && db < junction.radius * 0.5f) << "step " << i;
    both_crossed = a.transform().position().z > 20 && b.transform().position().x > 20;
    if (both_crossed) break;
  }
  EXPECT_TRUE(both_crossed);
}

// Two two-way roads crossing at the origin, each with its own point there listing the other's.
struct Crossroads {
  std::vector<Node*> north, east;
};

Crossroads Cross(TrafficScene& scene) {
  Crossroads roads;
  for (int i = 0; i < 11; ++i) {
    const float at = -100.0f + i * 20;
    roads.north.push_back(
        &scene.AddNode("N" + std::to_string(i), {0, 0, at}, 3, std::string("TwoWay")));
    roads.east.push_back(
        &scene.AddNode("E" + std::to_string(i), {at, 0, 0}, 3, std::string("TwoWay")));
  }
  TrafficScene::Link(roads.north);
  TrafficScene::Link(roads.east);
  roads.north[5]->branches = {&roads.east[5]->gameObject()};
  roads.east[5]->branches = {&roads.north[5]->gameObject()};
  return roads;
}

TEST(TrafficDrivingTest, AtACrossingTrafficTurnsEitherWayOrGoesOnAndKeepsItsLane) {
  TrafficScene scene;
  const Crossroads roads = Cross(scene);
  CreateAI& spawner = QuietSpawner(scene);
  int north = 0, east = 0, west = 0;
  for (int trial = 0; trial < 18; ++trial) {
    GameObject& car = SpawnAt(spawner, *roads.north[2]);  // 60 m south of the crossing
    bool out = false;
    for (int i = 0; i < static_cast<int>(40 / kStep) && !out; ++i) {
      scene.world().Step(kStep);
      const Vec3 p = car.transform().position();
      const float off =
          std::min(DistanceToRoad(p, roads.north, false), DistanceToRoad(p, roads.east, false));
      ASSERT_LT(off, 2 * 3 + 1.5f)
          << "trial " << trial << " left the roads at (" << p.x << ", " << p.z << ")";
      // 40 m down an arm, it sits in that arm's right-hand lane: 3 m right of the centre.
      if (p.z > 40) {
        EXPECT_NEAR(p.x, 3, 0.75f) << "trial " << trial;
        ++north, out = true;
      } else if (p.x > 40) {
        EXPECT_NEAR(p.z, -3, 0.75f) << "trial " << trial;
        ++east, out = true;
      } else if (p.x < -40) {
        EXPECT_NEAR(p.z, 3, 0.75f) << "trial " << trial;
        ++west, out = true;
      }
    }
    EXPECT_TRUE(out) << "trial " << trial << " never got past the crossing";
    car.SetActive(false);
  }
  EXPECT_GE(north, 2);
  EXPECT_GE(east, 2);
  EXPECT_GE(west, 2);
}

TEST(TrafficDrivingTest, TrafficTurnsBackBeforeAnActiveKeepClearPlace) {
  TrafficScene scene;
  const std::vector<Node*> road = Straight(scene);
  GameObject& bay = scene.world().CreateObject("Bay");
  bay.transform().SetPosition({0, 0, 120});
  scene.manager().keepClear = {&bay};
  CreateAI& spawner = QuietSpawner(scene);
  GameObject& car = SpawnAt(spawner, *road[1]);
  float furthest = 0;
  for (int i = 0; i < static_cast<int>(40 / kStep); ++i) {
    scene.world().Step(kStep);
    furthest = std::max(furthest, car.transform().position().z);
  }
  EXPECT_LT(furthest, 120 - 14);
  bay.SetActive(false);  // the task is done: the road is open again
  for (int i = 0; i < static_cast<int>(60 / kStep); ++i) {
    scene.world().Step(kStep);
    furthest = std::max(furthest, car.transform().position().z);
  }
  EXPECT_GT(furthest, 150);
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
  GameObject& rider = w.CreateObject("Rider", &bike.transform());
  rider.transform().SetLocalPosition({0, 0.7f, -0.2f});
  rider.AddComponent<Rigidbody>().isKinematic = true;
  auto& parts = bike.AddComponent<BikeComponents>();
  parts.driver = &rider;
  parts.forcePoint = rider.GetComponent<Rigidbody>();
  bike.SetActive(true);
  return bike;
}

// One bike, the only vehicle of its pool, spawned at the start of the square road.
GameObject& SpawnBike(TrafficScene& scene, std::vector<Node*>& road) {
  scene.scenes().templates["Bike"] = Bike;
  scene.manager().vehicles = {"Bike"};
  scene.manager().maxVehicles = 1;
  road = Square(scene, "");
  return SpawnAt(QuietSpawner(scene), *road[0]);
}

TEST(TrafficDrivingTest, ABikeRidesTheLoopOnItsWheelsLeaningIntoTheTurns) {
  TrafficScene scene;
  std::vector<Node*> road;
  GameObject& bike = SpawnBike(scene, road);
  const auto& control = *bike.GetComponent<BikeControl>();
  float most_left = 0, most_right = 0, furthest_off = 0, lowest = 10, highest = 0, way = 0;
  scene.Run(1);  // settles onto its springs
  Vec3 last = bike.transform().position();
  for (int i = 0; i < static_cast<int>(40 / kStep); ++i) {
    scene.world().Step(kStep);
    const Vec3 at = bike.transform().position();
    way += glm::length(at - last);
    last = at;
    most_left = std::max(most_left, control.lean());
    most_right = std::min(most_right, control.lean());
    furthest_off = std::max(furthest_off, DistanceToRoad(at, road, true));
    lowest = std::min(lowest, at.y);
    highest = std::max(highest, at.y);
  }
  EXPECT_FALSE(control.isCrashed());
  EXPECT_GT(way, 240);  // more than once round the 240 m loop
  // Counter-clockwise round the square: every turn is to the left, a positive roll.
  EXPECT_GT(most_left, 10);
  EXPECT_LE(most_left, control.maxLean + 4);    // the balance overshoots a little
  EXPECT_GE(most_right, -control.maxLean - 4);  // straightening up out of a bend
  EXPECT_LT(furthest_off, 3);                   // within its lane width of the centre line
  EXPECT_GT(lowest, 0.3f);  // on its springs at its ride height, lower when leant over
  EXPECT_LT(highest, 0.6f);
}

TEST(TrafficDrivingTest, AStruckBikeThrowsItsRiderAndFalls) {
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
}

}  // namespace
}  // namespace ark
