/*
 * Runs the traffic spawner in small scenes of linked road nodes and checks where vehicles and
 * pedestrians appear, which way they face and how many are counted. Some tests switch the
 * spawner's own loop off, take one step so that it fills its vehicle pool, and then call its spawn
 * methods directly; others leave the loop running and step the clock. Vehicles go back to the pool
 * by being switched off, and the manager's counters have to follow.
 */
#include "traffic/CreateAI.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/log.h"
#include "platform/transform.h"
#include "traffic/traffic_test_scene.h"

namespace ark {
namespace {

using traffic_test::TrafficScene;

// Spawn attempts at one node, each vehicle sent back to the pool before the next attempt so
// that the node stays clear.
template <class Check>
int SpawnRepeatedly(TrafficScene& scene, CreateAI& spawner, Node& node, int attempts,
                    Check&& check) {
  int spawned = 0;
  for (int i = 0; i < attempts; ++i) {
    spawner.InstantiateVehicle(node);
    GameObject* vehicle = spawner.AiVehicleCreated.get();
    // An attempt may yield no vehicle; it is left out of the count, so callers compare the result
    // with the number of attempts.
    if (!vehicle || !vehicle->activeSelf()) continue;
    ++spawned;
    check(*vehicle, *vehicle->GetComponent<AIVehicle>());
    // Switching the vehicle off is the whole return to the pool. It must also lower the manager's
    // count, which is why the count is expected to be 0 after the loop.
    vehicle->SetActive(false);
    // Cleared so that an attempt that spawns nothing can't be mistaken for the previous vehicle.
    spawner.AiVehicleCreated = nullptr;
  }
  EXPECT_EQ(scene.manager().currentVehicles, 0);
  return spawned;
}

TEST(CreateAITest, StartFillsThePoolWithSwitchedOffVehicles) {
  TrafficScene scene;
  CreateAI& spawner = scene.AddSpawner();
  // Stops the loop from taking a vehicle out at once; the pool is filled on the first step all the
  // same.
  spawner.createVehicles = false;
  scene.world().Step(traffic_test::kStep);
  ASSERT_EQ(spawner.vehiclesList.size(), 8u);
  for (const auto& vehicle : spawner.vehiclesList) {
    ASSERT_TRUE(vehicle);
    EXPECT_FALSE(vehicle->activeSelf());
    EXPECT_EQ(vehicle->name(), "AIVehicle");
  }
  EXPECT_EQ(scene.manager().currentVehicles, 0);
}

TEST(CreateAITest, WhatItSpawnsLivesAndGoesWithTheWorldItSitsIn) {
  TrafficScene scene;
  GameObject& world_traffic = scene.world().CreateObject("Traffic");
  CreateAI& spawner = scene.AddSpawner();
  spawner.transform().SetParent(&world_traffic.transform(), false);
  spawner.createVehicles = false;
  spawner.createHumans = false;
  scene.world().Step(traffic_test::kStep);
  spawner.CeateAIHuman("Walker");
  // A copy of the handles, because the spawner and its list are destroyed together with the parent
  // object below.
  const std::vector<Handle<GameObject>> pool = spawner.vehiclesList;
  ASSERT_EQ(pool.size(), 8u);
  for (const auto& vehicle : pool)
    EXPECT_TRUE(vehicle->transform().IsChildOf(world_traffic.transform()));
  ASSERT_EQ(scene.manager().currentHumans, 1);
  scene.world().Destroy(world_traffic);  // the spawner with it
  scene.world().Step(traffic_test::kStep);
  for (const auto& vehicle : pool) EXPECT_FALSE(vehicle);
  // A destroyed pedestrian gives its place back, so the count drops without any call to the
  // spawner.
  EXPECT_EQ(scene.manager().currentHumans, 0);
  EXPECT_EQ(scene.world().FindObjectsOfType<DestroyGameObject>(true).size(), 0u);
}

struct ClearanceCase {
  // What counts is the near edge of the ball, 0.5 m closer than its centre: at 70.4 it reaches in
  // to 69.9 and blocks the 70 m sphere, at 70.6 it stops at 70.1 and does not.
  float vehicleDistance;  // centre of a 0.5 m ball from the node
  bool spawns;
  const char* tag = "Vehicle";
};

class CreateAIClearanceTest : public testing::TestWithParam<ClearanceCase> {};

TEST_P(CreateAIClearanceTest, ANodeNearAVehicleGetsNone) {
  TrafficScene scene;
  Node& a = scene.AddNode("A", {0, 0, 0});
  Node& b = scene.AddNode("B", {0, 0, 200});
  TrafficScene::Link({&a, &b});
  GameObject& parked = scene.world().CreateObject("Parked");
  parked.SetTag(GetParam().tag);
  parked.transform().SetPosition({GetParam().vehicleDistance, 0, 0});
  parked.AddComponent<SphereCollider>().radius = 0.5f;
  CreateAI& spawner = scene.AddSpawner({0, 0, -300});
  spawner.createVehicles = false;
  scene.world().Step(traffic_test::kStep);
  // A direct call spawns even though createVehicles is off, as that switch only holds back the
  // spawner's own loop.
  spawner.InstantiateVehicle(a);
  EXPECT_EQ(scene.ActiveVehicles(spawner), GetParam().spawns ? 1 : 0);
  EXPECT_EQ(scene.manager().currentVehicles, GetParam().spawns ? 1 : 0);
}

// The default clearance radius is 70 m; a collider touching the sphere counts. What the player
// drives keeps spawns 15 m off.
INSTANTIATE_TEST_SUITE_P(Distances, CreateAIClearanceTest,
                         testing::Values(ClearanceCase{30, false}, ClearanceCase{70.4f, false},
                                         ClearanceCase{70.6f, true}, ClearanceCase{120, true},
                                         ClearanceCase{10, false, "Player"},
                                         ClearanceCase{30, true, "Player"},
                                         ClearanceCase{30, true, "Untagged"}));

TEST(CreateAITest, TwoWayRoadsSplitTheLanesAboutHalfAndHalf) {
  TrafficScene scene;
  Node& back = scene.AddNode("Back", {0, 0, -20}, 3, "TwoWay");
  Node& node = scene.AddNode("Node", {0, 0, 0}, 3, "TwoWay");
  Node& ahead = scene.AddNode("Ahead", {0, 0, 20}, 3, "TwoWay");
  TrafficScene::Link({&back, &node, &ahead});
  CreateAI& spawner = scene.AddSpawner({0, 0, -300});
  spawner.createVehicles = false;
  scene.world().Step(traffic_test::kStep);
  int left = 0;
  const int spawned =
      SpawnRepeatedly(scene, spawner, node, 400, [&](GameObject& car, AIVehicle& driver) {
        const Vec3 p = car.transform().position();
        EXPECT_EQ(driver.currentNode.get(), &node.gameObject());
        EXPECT_NEAR(p.y, 0.5f, 1e-3f);
        // The lane is drawn at random for each vehicle: 1 is left, 2 is right. In both lanes the
        // car stands the full 3 m width from the node, on its own right-hand side, so the opposite
        // headings give x = -3 and x = 3.
        if (spawner.randomWay == 1) {
          ++left;
          EXPECT_EQ(driver.wayMove, WayMove::Left);
          EXPECT_EQ(driver.myStatue, "NextPoint");
          EXPECT_EQ(driver.nextNode.get(), &ahead.gameObject());
          // Facing the previous node (-Z); its right-hand side is -X.
          EXPECT_NEAR(car.transform().forward().z, -1, 1e-4f);
          EXPECT_NEAR(p.x, -3, 1e-3f);
        } else {
          EXPECT_EQ(spawner.randomWay, 2);
          EXPECT_EQ(driver.wayMove, WayMove::Right);
          EXPECT_EQ(driver.myStatue, "PreviousPoint");
          EXPECT_EQ(driver.nextNode.get(), &back.gameObject());
          EXPECT_NEAR(car.transform().forward().z, 1, 1e-4f);
          EXPECT_NEAR(p.x, 3, 1e-3f);
        }
      });
  // No attempt may fail: a vehicle sent back to the pool must not block the node for the next one.
  EXPECT_EQ(spawned, 400);
  // For 400 even draws the mean is 200 and the standard deviation 10, so these limits lie four
  // deviations out and a fair split very rarely crosses them.
  EXPECT_GT(left, 160);
  EXPECT_LT(left, 240);
}

TEST(CreateAITest, OneWayRoadsFaceTheNextNodeWithinHalfTheWidth) {
  TrafficScene scene;
  Node& node = scene.AddNode("Node", {10, 0, 10}, 4);
  Node& next = scene.AddNode("Next", {40, 0, 10}, 4);
  TrafficScene::Link({&node, &next});
  CreateAI& spawner = scene.AddSpawner({0, 0, -300});
  spawner.createVehicles = false;
  scene.world().Step(traffic_test::kStep);
  float widest = 0;
  const int spawned =
      SpawnRepeatedly(scene, spawner, node, 200, [&](GameObject& car, AIVehicle& driver) {
        EXPECT_EQ(driver.wayMove, WayMove::Right);
        EXPECT_EQ(driver.myStatue, "PreviousPoint");
        EXPECT_EQ(driver.currentNode.get(), &node.gameObject());
        EXPECT_EQ(driver.nextNode.get(), &next.gameObject());
        EXPECT_NEAR(car.transform().forward().x, 1, 1e-4f);
        // The road runs along X, so the sideways shift shows up in z alone: a car at z = 8.5 is
        // 1.5 m to the right. With a width of 4 the limit is 2 either way.
        const float offset = -(car.transform().position().z - 10);  // right of +X is -Z
        EXPECT_LE(std::abs(offset), 2 + 1e-4f);
        EXPECT_NEAR(car.transform().position().x, 10, 1e-3f);
        widest = std::max(widest, std::abs(offset));
      });
  EXPECT_EQ(spawned, 200);
  // If the shifts are spread evenly over 2 m each way, a quarter of them lie beyond 1.5 m, so 200
  // cars all missing that band is practically impossible.
  EXPECT_GT(widest, 1.5f);  // the whole half width is used
}

TEST(CreateAITest, AChasingTemplateHeadsForTheSpawner) {
  TrafficScene scene;
  // Leaves only chasing templates, so the checks hold whichever template a pooled vehicle was made
  // from.
  scene.manager().vehicles.clear();
  for (int i = 0; i < 8; ++i)
    scene.AddVehicleTemplate("Chaser" + std::to_string(i), VehicleStatus::ChasePlayer);
  Node& node = scene.AddNode("Node", {0, 0, 0}, 2, "TwoWay");
  Node& next = scene.AddNode("Next", {0, 0, 30}, 2, "TwoWay");
  TrafficScene::Link({&node, &next});
  CreateAI& spawner = scene.AddSpawner({0, 0, -300});
  spawner.createVehicles = false;
  scene.world().Step(traffic_test::kStep);
  const int spawned =
      SpawnRepeatedly(scene, spawner, node, 20, [&](GameObject& car, AIVehicle& driver) {
        EXPECT_EQ(driver.currentNode.get(), &node.gameObject());
        // The target is the spawner, 300 m behind at -Z, yet the car faces the next node at +Z:
        // the road sets the heading. Although the road is two-way, a chaser keeps to no lane and
        // lands within half the width of 2, so at most 1 m off centre.
        EXPECT_EQ(driver.nextNode.get(), &spawner.gameObject());
        EXPECT_NEAR(car.transform().forward().z, 1, 1e-4f);
        EXPECT_LE(std::abs(car.transform().position().x), 1 + 1e-4f);
      });
  EXPECT_EQ(spawned, 20);
}

TEST(CreateAITest, TheLoopFillsTheRoadsNearbyUpToTheCap) {
  TrafficScene scene;
  std::vector<Node*> road;
  for (int i = 0; i < 12; ++i)
    road.push_back(&scene.AddNode("N" + std::to_string(i), {-90.0f + i * 16, 0, 0}));
  TrafficScene::Link(road);
  scene.manager().maxVehicles = 2;
  CreateAI& spawner = scene.AddSpawner();
  // With a clearance of 20 m, the 176 m of road from x = -90 to x = 86 has room for more than two
  // vehicles, so it is the cap that stops the count at 2.
  spawner.vehicleInstantiateRaduis = 20;
  spawner.createHumans = false;
  scene.Run(1);
  EXPECT_EQ(scene.ActiveVehicles(spawner), 2);
  EXPECT_EQ(scene.manager().currentVehicles, 2);
}

TEST(CreateAITest, NothingSpawnsWhileThePauseHoldsTheClock) {
  TrafficScene scene;
  Node& a = scene.AddNode("A", {0, 0, 0});
  Node& b = scene.AddNode("B", {0, 0, 30});
  TrafficScene::Link({&a, &b});
  CreateAI& spawner = scene.AddSpawner();
  spawner.InstantiateTime = 0.01f;  // due again one step after each spawn
  scene.Run(0.1f);
  // The nodes are 30 m apart, within the default clearance of 70 m, so the first vehicle blocks
  // both and a second can't appear.
  ASSERT_EQ(scene.ActiveVehicles(spawner), 1);
  ASSERT_EQ(scene.manager().currentHumans, 1);
  // Empties the road before the clock stops. The node is then clear and the timers are short, so
  // the pause alone keeps new vehicles and pedestrians away; once time runs again, both appear.
  spawner.OffVehicles();
  scene.world().time().SetTimeScale(0);
  scene.Run(5);
  EXPECT_EQ(scene.ActiveVehicles(spawner), 0);
  EXPECT_EQ(scene.manager().currentVehicles, 0);
  EXPECT_EQ(scene.manager().currentHumans, 1);
  scene.world().time().SetTimeScale(1);
  scene.Run(1);
  EXPECT_EQ(scene.ActiveVehicles(spawner), 1);
  EXPECT_GT(scene.manager().currentHumans, 1);
}

TEST(CreateAITest, TimersRunDownByFrameTimeOncePerStep) {
  TrafficScene scene;
  CreateAI& spawner = scene.AddSpawner();
  spawner.createVehicles = false;
  scene.Run(0.1f);  // the first step spawns at once and re-arms the timer
  ASSERT_EQ(scene.manager().currentHumans, 1);
  EXPECT_FLOAT_EQ(spawner.humanTimer, 2);
  scene.Run(1);  // five more steps, each taking one frame of 0.02 s off
  // Exactly one subtraction per step is allowed for; counting down twice in a step would take off
  // double the amount and miss the tolerance.
  EXPECT_NEAR(spawner.humanTimer, 2 - 5 * traffic_test::kStep, 1e-4f);
}

TEST(CreateAITest, PedestriansStandOnTheMeshAndStopAtTheCap) {
  TrafficScene scene;
  scene.manager().maxHumans = 3;
  CreateAI& spawner = scene.AddSpawner();
  spawner.createVehicles = false;
  spawner.createHumans = false;
  scene.world().Step(traffic_test::kStep);
  // Six calls against a cap of 3: those past the cap must add neither a walker nor a count. The
  // loop's own pedestrians are switched off above so that they don't take up places.
  for (int i = 0; i < 6; ++i) spawner.CeateAIHuman("Walker");
  const auto walkers = scene.world().FindObjectsOfType<DestroyGameObject>();
  EXPECT_EQ(walkers.size(), 3u);
  EXPECT_EQ(scene.manager().currentHumans, 3);
  for (const DestroyGameObject* walker : walkers)
    EXPECT_NEAR(walker->transform().position().y, 0, 0.3f) << walker->gameObject().name();
}

struct BadSetupCase {
  const char* name;
  int maxVehicles;
  int templates;
  // Expected pool size, the smaller of the cap and the number of templates and never below zero:
  // 10 and 3 give 3, -2 and 8 give 0.
  std::size_t pool;
  const char* error;
};

class CreateAIBadSetupTest : public testing::TestWithParam<BadSetupCase> {};

TEST_P(CreateAIBadSetupTest, LogsOneErrorAndSpawnsWhatItCan) {
  const BadSetupCase& c = GetParam();
  TrafficScene scene;
  scene.manager().vehicles.resize(c.templates);
  scene.manager().maxVehicles = c.maxVehicles;
  Node& a = scene.AddNode("A", {0, 0, 0});
  Node& b = scene.AddNode("B", {0, 0, 30});
  TrafficScene::Link({&a, &b});
  LogCapture log;
  CreateAI& spawner = scene.AddSpawner();
  // Long enough for the loop to come round many times, so a single error shows that the problem
  // isn't reported again at each attempt.
  scene.Run(3);
  EXPECT_EQ(spawner.vehiclesList.size(), c.pool);
  // One vehicle even with a pool of three, because the two nodes lie within one clearance radius
  // of each other.
  EXPECT_EQ(scene.ActiveVehicles(spawner), c.pool > 0 ? 1 : 0);
  EXPECT_EQ(scene.manager().currentVehicles, scene.ActiveVehicles(spawner));
  int errors = 0;
  for (const auto& line : log.Lines()) errors += line.level == LogLevel::Error;
  EXPECT_EQ(errors, 1);
  EXPECT_TRUE(log.ContainsError(c.error));
}

// The last argument turns each case's name into part of the test's name; GoogleTest accepts only
// letters, digits and underscores there, and the names must be unique.
INSTANTIATE_TEST_SUITE_P(
    Setups, CreateAIBadSetupTest,
    testing::Values(BadSetupCase{"MoreThanTemplates", 10, 3, 3, "maxVehicles is 10"},
                    BadSetupCase{"Zero", 0, 8, 0, "maxVehicles is 0"},
                    BadSetupCase{"Negative", -2, 8, 0, "maxVehicles is -2"},
                    BadSetupCase{"NoTemplates", 8, 0, 0, "AIContoller.vehicles is empty"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CreateAITest, BrokenRoadNodesAreLoggedOnceAndPassedOver) {
  TrafficScene scene;
  Node& good = scene.AddNode("Good", {0, 0, 0});
  Node& goodNext = scene.AddNode("GoodNext", {0, 0, 30});
  TrafficScene::Link({&good, &goodNext});
  goodNext.nextNode = &good.gameObject();  // a loop of two
  // The broken nodes lie 120 m or more from both good ones, beyond the 70 m clearance, so they are
  // passed over for their own faults and not because the spawned vehicle is near.
  scene.AddNode("Dangling", {-150, 0, 0});
  Node& self = scene.AddNode("Self", {150, 0, 0});
  self.nextNode = &self.gameObject();
  Node& twoWay = scene.AddNode("TwoWayNoBack", {0, 0, 150}, 3, "TwoWay");
  twoWay.nextNode = &good.gameObject();
  scene.AddNode("Hidden", {0, 0, -150}, 3, "", false).nextNode = &good.gameObject();
  LogCapture log;
  CreateAI& spawner = scene.AddSpawner();
  scene.Run(1);
  int errors = 0;
  for (const auto& line : log.Lines()) errors += line.level == LogLevel::Error;
  // One error for each broken node, each with a different fault, and none for the two good ones.
  EXPECT_EQ(errors, 4);
  EXPECT_TRUE(log.ContainsError("'Dangling': nextNode is missing"));
  EXPECT_TRUE(log.ContainsError("'Self': nextNode points at the node itself"));
  EXPECT_TRUE(log.ContainsError("'TwoWayNoBack': previousNode is missing"));
  EXPECT_TRUE(log.ContainsError("'Hidden' has no collider"));
  ASSERT_EQ(scene.ActiveVehicles(spawner), 1);
  // Either good node will do as the start, since both can take a vehicle and whichever gets the
  // first one blocks the other.
  const GameObject* start = spawner.AiVehicleCreated->GetComponent<AIVehicle>()->currentNode.get();
  EXPECT_TRUE(start == &good.gameObject() || start == &goodNext.gameObject());
  scene.Run(5);  // passes over the broken nodes again, silently
  // The capture keeps the earlier lines, so the recount covers the whole run and a total still at
  // 4 means that nothing new was logged.
  errors = 0;
  for (const auto& line : log.Lines()) errors += line.level == LogLevel::Error;
  EXPECT_EQ(errors, 4);
}

}  // namespace
}  // namespace ark
