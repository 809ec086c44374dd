// Traffic driving: lanes, bends, braking, junctions, collisions and broken road graphs.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/game_object.h"
#include "platform/layers.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/traffic.h"
#include "platform/transform.h"
#include "platform/world.h"
#include "traffic/CreateAI.h"
#include "traffic/traffic_test_scene.h"
#include "traffic_roads.h"

namespace ark {
namespace {

using namespace traffic_test;

// One row of the lane test. The name becomes the suffix of the test's name through the lambda at
// the instantiation, and the mode is handed to each road point the square is built from.
struct LaneCase {
  const char* name;
  const char* mode;
};

class TrafficLaneTest : public testing::TestWithParam<LaneCase> {};

// Two cars start at points 0 and 6 of the 12 on the loop, 120 m apart along the road, and drive
// for 60 s. Position is checked after each step, so a brief swerve or drop fails the test even if
// the car recovers.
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
      // The road is 3 m wide per lane setting, so a car may be at most 4.5 m from the centre line.
      // The closing side from the last point back to the first counts too, hence the loop flag.
      ASSERT_LE(DistanceToRoad(p, road, true), 3 * 1.5f) << "step " << i;  // lane, some slack
      ASSERT_NEAR(p.y, 0.5f, 0.05f);
    }
    // Adds up the distance driven by the first car alone. The loop is 4 x 60 = 240 m, so the check
    // below needs an average above 4 m/s over the minute.
    travelled += cars[0]->GetComponent<AIVehicle>()->speed() * kStep;
  }
  EXPECT_GT(travelled, 240);  // more than once round
}

INSTANTIATE_TEST_SUITE_P(Roads, TrafficLaneTest,
                         testing::Values(LaneCase{"OneWay", ""}, LaneCase{"TwoWay", "TwoWay"}),
                         [](const auto& info) { return std::string(info.param.name); });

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
    // The corners lie at x and z of plus or minus 30. Taking absolute values folds all four into
    // one, so (-28, 31) counts as near a corner and (0, 30), halfway along a side, does not.
    const bool near_corner = std::abs(std::abs(p.x) - 30) < 4 && std::abs(std::abs(p.z) - 30) < 4;
    // The car spawns on road[0], which is itself a corner. The first 101 steps are left out so
    // that the start is not mistaken for slowing down. If no corner were reached later, the 1e9
    // start value would fail the check below.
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
  // The car has to be moving before the loop below, which ends as soon as the speed is 0.05 or
  // less and would otherwise quit at a standing start.
  scene.Run(3);  // under way
  for (int i = 0; i < static_cast<int>(10 / kStep) && driver.speed() > 0.05f; ++i)
    scene.world().Step(kStep);
  // Bumper to box: the player's box is 4 m long, so its near face is at z = 58, and the car's nose
  // is half of 4.5 m ahead of its centre. A car stopped at z = 52 leaves 58 - 54.25 = 3.75 m.
  const float gap = 60 - 2 - (car.transform().position().z + 4.5f / 2);
  EXPECT_NEAR(driver.speed(), 0, 0.05f);
  EXPECT_GT(gap, 1);
  EXPECT_LT(gap, 6);
  // The player stays where it is: the car soon gives up and goes back to the pool.
  scene.Run(driver.playerPatience - 0.5f);
  // Brackets the moment of giving up: still there half a second before playerPatience has run
  // since the stop, gone half a second after it. Changing how the wait is counted by more than
  // that breaks one of the two checks.
  EXPECT_TRUE(car.activeSelf());
  scene.Run(1);
  EXPECT_FALSE(car.activeSelf());
  EXPECT_EQ(scene.manager().currentVehicles, 0);
}

TEST(TrafficDrivingTest, BrakesToAStopShortOfAPedestrianInItsLane) {
  TrafficScene scene;
  const std::vector<Node*> road = Straight(scene);
  Navigation::Get(scene.world()).Build();
  GameObject& man = scene.world().CreateObject("Walker");
  // Kept inactive until the pace and radius are set, so that the walker starts up with these
  // values and not with its defaults.
  man.SetActive(false);
  man.transform().SetPosition({0.5f, 0, 60});
  // The word class makes the lookup find the type even where a function or variable of the same
  // name is in scope.
  auto& walker = man.AddComponent<class Pedestrian>();
  walker.walkSpeed = 0.05f;  // standing about in the road
  walker.wanderRadius = 0.5f;
  man.SetActive(true);
  CreateAI& spawner = QuietSpawner(scene);
  GameObject& car = SpawnAt(spawner, *road[0]);
  const auto& driver = *car.GetComponent<AIVehicle>();
  scene.Run(3);  // under way
  for (int i = 0; i < static_cast<int>(10 / kStep) && driver.speed() > 0.05f; ++i)
    scene.world().Step(kStep);
  // The walker may shift a little while the car approaches, so its present position is used, not
  // the 60 it was placed at. The gap runs to its centre, with no body size taken off.
  const float gap = man.transform().position().z - (car.transform().position().z + 4.5f / 2);
  EXPECT_NEAR(driver.speed(), 0, 0.05f);
  EXPECT_GT(gap, 1);
  EXPECT_LT(gap, 6);
}

TEST(TrafficDrivingTest, QueuesBehindTheVehicleAhead) {
  TrafficScene scene;
  const std::vector<Node*> road = Straight(scene);
  CreateAI& spawner = QuietSpawner(scene);
  spawner.vehicleInstantiateRaduis = 5;
  GameObject& ahead = SpawnAt(spawner, *road[3]);
  // Set straight after spawning, before any step, so the car is still at its spawn point, z = 60.
  // The check after the run holds it to within a centimetre of that.
  ahead.GetComponent<AIVehicle>()->vehicleStatus = VehicleStatus::EmptyOff;  // parked
  GameObject& behind = SpawnAt(spawner, *road[0]);
  scene.Run(11);
  EXPECT_NEAR(ahead.transform().position().z, 60, 0.01f);
  // Centre distance less half a car length at each end, 4.5 m in all. With the second car at z =
  // 52 the gap is 60 - 52 - 4.5 = 3.5 m.
  const float gap = ahead.transform().position().z - behind.transform().position().z - 4.5f;
  EXPECT_GT(gap, 1);
  EXPECT_LT(gap, 6);
  // The one ahead never moves off: the one behind turns round and drives back.
  scene.Run(behind.GetComponent<AIVehicle>()->patience + 4);
  EXPECT_EQ(behind.GetComponent<AIVehicle>()->wayMove, WayMove::Left);
  // 60 - 4.5 - gap is where the second car stood in the queue, so it must have come back more than
  // 5 m from there. With a gap of 3.5 m it stood at 52 and must now be below 47.
  EXPECT_LT(behind.transform().position().z, 60 - 4.5f - gap - 5);
}

// A car under way on a straight road, rammed by the player from the side.
GameObject& RamACarOnAStraight(TrafficScene& scene) {
  const std::vector<Node*> road = Straight(scene);
  GameObject& car = SpawnAt(QuietSpawner(scene), *road[2]);
  scene.Run(3);
  // Ram also makes the ram the manager's player. The shoving test relies on this to get hold of
  // its body again.
  Ram(scene, car);
  return car;
}

TEST(TrafficDrivingTest, AStruckVehicleStopsWhereItIs) {
  TrafficScene scene;
  GameObject& car = RamACarOnAStraight(scene);
  // The ram starts 6 m to the side at 15 m/s and would cover 9 m in this time, so the blow has
  // landed by now.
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
  // By now 5.6 s have passed since the ram was set off. The driver must have taken over again: no
  // longer hit, its body kinematic and its own speed above 1 m/s.
  scene.Run(3);
  EXPECT_FALSE(driver.isHit());
  EXPECT_TRUE(car.GetComponent<Rigidbody>()->isKinematic);
  EXPECT_GT(driver.speed(), 1);  // under way again
}

TEST(TrafficDrivingTest, AVehicleShovedAlongByThePlayerLeavesTheRoad) {
  TrafficScene scene;
  GameObject& car = RamACarOnAStraight(scene);
  auto& ram = *scene.manager().player->GetComponent<Rigidbody>();
  scene.Run(0.3f);
  ASSERT_TRUE(car.GetComponent<AIVehicle>()->isHit());
  // The player keeps driving into it at 6 m/s, pushing it ahead.
  int steps = 0;
  for (; steps < static_cast<int>(8 / kStep) && car.activeSelf(); ++steps) {
    // Aimed afresh each step, since the car slides and turns under the push. Height is dropped so
    // that the ram pushes level and neither lifts the car nor presses it down.
    Vec3 at_car = car.transform().position() - ram.transform().position();
    at_car.y = 0;
    ram.SetVelocity(glm::normalize(at_car) * 6.0f);
    scene.world().Step(kStep);
  }
  EXPECT_FALSE(car.activeSelf());
  // The car must not vanish at the first blow: it has to be shoved for nearly the whole of
  // hitRecovery. The count leaves out the 0.3 s run before the loop, and a second of slack covers
  // that.
  EXPECT_GT(steps * kStep, car.GetComponent<AIVehicle>()->hitRecovery - 1);
  EXPECT_EQ(scene.manager().currentVehicles, 0);
}

TEST(TrafficDrivingTest, ABrokenRoadEndTurnsTrafficRoundInsteadOfOffTheGraph) {
  TrafficScene scene;
  const std::vector<Node*> road = Straight(scene, 5);
  // Both ends are broken after linking, which would otherwise be free to overwrite them. One end
  // has no next point, the other names itself as its previous one, so following either link leads
  // nowhere new.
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
  // The points run from z = 0 to 80 and the car starts at 20. Passing 70 and also dropping below
  // 10 means it reached both broken ends and turned round at one of them.
  EXPECT_GT(furthest, 70);
  EXPECT_LT(nearest, 10);
}

TEST(TrafficDrivingTest, AJunctionLetsOneVehicleThroughAtATime) {
  TrafficScene scene;
  std::vector<Node*> north, east;
  for (int i = 0; i < 9; ++i) {
    // Point 4 of either road is at -80 + 4 x 20 = 0, where the roads cross. They are linked along
    // their own length and not to each other. Both cars start at point 2, 40 m short, so they
    // reach the crossing at much the same time.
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
    // Fails as soon as both cars are within half the junction's radius of the origin in the same
    // step. One may enter while the other is still further out.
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
  // Each branch list holds the other road's point, so a turn is open from either road. Point 5 is
  // the one at the origin: -100 + 5 x 20 = 0.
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
      // Around the crossing a car may belong to either road, so the nearer one counts. The limit
      // of 7.5 m is two lane widths of 3 m and 1.5 m of slack for the turn.
      const float off =
          std::min(DistanceToRoad(p, roads.north, false), DistanceToRoad(p, roads.east, false));
      ASSERT_LT(off, 2 * 3 + 1.5f)
          << "trial " << trial << " left the roads at (" << p.x << ", " << p.z << ")";
      // 40 m down an arm, it sits in that arm's right-hand lane: 3 m right of the centre.
      if (p.z > 40) {
        EXPECT_NEAR(p.x, 3, 0.75f) << "trial " << trial;
        ++north, out = true;
      } else if (p.x > 40) {
        // Right of travel changes with the arm: +x when heading north, -z when heading east and +z
        // when heading west. The southern arm is not counted, as the car starts there; one that
        // turned back would run out of time and fail.
        EXPECT_NEAR(p.z, -3, 0.75f) << "trial " << trial;
        ++east, out = true;
      } else if (p.x < -40) {
        EXPECT_NEAR(p.z, 3, 0.75f) << "trial " << trial;
        ++west, out = true;
      }
    }
    EXPECT_TRUE(out) << "trial " << trial << " never got past the crossing";
    // Takes the car off the road so that the next trial starts from the same spot with no traffic
    // ahead.
    car.SetActive(false);
  }
  // An even split of 18 trials would be six each way. Asking for two leaves room for an uneven
  // draw but still fails if one way is not taken.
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
  // The car must turn back at least 14 m before the bay, so it stays below z = 106.
  EXPECT_LT(furthest, 120 - 14);
  // The bay stays in the keepClear list; switching it off is enough to open the road. The furthest
  // point is carried over, but it was below 106, so passing 150 must happen in this second run.
  bay.SetActive(false);  // the task is done: the road is open again
  for (int i = 0; i < static_cast<int>(60 / kStep); ++i) {
    scene.world().Step(kStep);
    furthest = std::max(furthest, car.transform().position().z);
  }
  EXPECT_GT(furthest, 150);
}

}  // namespace
}  // namespace ark
