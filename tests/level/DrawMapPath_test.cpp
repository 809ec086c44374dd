/*
 * Tests the route line drawn from a vehicle, or an animal on foot, to a target. The fixture lays
 * an L of road over a square of grass, and the tests move the objects, step whole frames and
 * compare the line's corners with the roads. The drawer looks at the route only every third frame,
 * so the frame counts are exact and mostly multiples of three. The remembered copy in aa, the
 * agent's path and the shared instance are checked alongside the line.
 */
#include "level/DrawMapPath.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/VehicleProperties.h"
#include "level_test_scene.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/navigation.h"
#include "platform/render.h"
#include "platform/transform.h"
#include "platform/world.h"

namespace ark {
namespace {

// Slack for the voxel grid the navigation mesh is built on.
constexpr float kGridSlack = 0.5f;

struct RoadBox {
  Vec3 centre;
  Vec3 size;
  // Height is ignored and the slack is added on each side, so the 6 m wide north road, centred on
  // x = 0, accepts corners up to x = 3.5.
  bool Contains(Vec3 p) const {
    const Vec3 d = glm::abs(p - centre) - size * 0.5f;
    return d.x <= kGridSlack && d.z <= kGridSlack;
  }
};

// A 60 m square of grass with an L of road: north along x = 0, then east along z = 20.
class DrawMapPathTest : public testing::Test {
 protected:
  void SetUp() override {
    auto& ground = world.CreateObject("Ground").AddComponent<NavMeshSource>();
    // The box is 1 m thick, so sinking its centre by half a metre puts the walking surface at y =
    // 0, where the vehicle and target stand.
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.size = {60, 1, 60};
    for (const RoadBox& road : roads) {
      auto& volume = world.CreateObject("Road").AddComponent<NavAreaVolume>();
      volume.transform().SetPosition(road.centre);
      volume.size = road.size;
      volume.area = "Road";
    }
    target.transform().SetPosition({20, 0, 20});
    vehicle.transform().SetPosition({0, 0, -20});
  }

  DrawMapPath& AddDrawer() {
    auto& drawer = vehicle.AddComponent<DrawMapPath>();
    drawer.Target = &target;
    drawer.line = &line;
    return drawer;
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) world.Step(0.02f);
  }

  // Only the corners are tested, not the stretches between them. The length assertion leaves just
  // this helper when it fails, so the calling test carries on.
  void ExpectRouteOnRoads(const std::vector<Vec3>& route, Vec3 from, Vec3 to) const {
    ASSERT_GE(route.size(), 2u);
    EXPECT_LT(glm::distance(route.front(), from), kGridSlack);
    EXPECT_LT(glm::distance(route.back(), to), kGridSlack);
    for (const Vec3& corner : route) {
      bool on_road = false;
      for (const RoadBox& road : roads) on_road = on_road || road.Contains(corner);
      EXPECT_TRUE(on_road) << "corner (" << corner.x << ", " << corner.z << ") is off the road";
    }
  }

  LogCapture log;  // no level manager here: each drawer says it keeps its own line
  // Declared ahead of the vehicle, target and line, whose initialisers create their objects in it.
  World world;
  // The first box covers x from -3 to 3 and z from -25 to 25, the second x from -3 to 27 and z
  // from 17 to 23. They overlap at the bend, so a route can pass from one to the other without
  // touching grass.
  const std::vector<RoadBox> roads = {{{0, 0, 0}, {6, 2, 50}}, {{12, 0, 20}, {30, 2, 6}}};
  GameObject& vehicle = world.CreateObject("Vehicle");
  GameObject& target = world.CreateObject("Destination");
  LineRenderer& line = world.CreateObject("RouteLine").AddComponent<LineRenderer>();
};

TEST_F(DrawMapPathTest, RouteFollowsTheRoadAndIsRecomputedEveryThirdFrame) {
  DrawMapPath& drawer = AddDrawer();
  // Two frames must leave the line empty; the third brings the first look and with it the route.
  Frames(2);
  EXPECT_EQ(line.positionCount(), 0);
  Frames(1);
  ExpectRouteOnRoads(line.positions, vehicle.transform().position(), target.transform().position());
  EXPECT_GE(line.positionCount(), 3) << "the route must turn at the bend";
  EXPECT_EQ(drawer.aa, line.positions);
  EXPECT_EQ(drawer.totalPositions, line.positionCount());
  // The area is kept as a bit mask, one shifted left by the area's index, and not as the index
  // itself.
  EXPECT_EQ(drawer.RoadArea, 1 << Navigation::GetAreaFromName("Road"));

  target.transform().SetPosition({0, 0, 10});
  Frames(2);
  // The old route ends near (20, 0, 20), about 22 m from the new target, so a distance above 5 m
  // means the old line is still drawn.
  EXPECT_GT(glm::distance(line.positions.back(), Vec3(0, 0, 10)), 5.0f) << "recomputed too early";
  Frames(1);
  ExpectRouteOnRoads(line.positions, vehicle.transform().position(), {0, 0, 10});
}

TEST_F(DrawMapPathTest, TheRouteWaitsForACellChangeOrTenLooks) {
  AddDrawer();
  Frames(3);
  const std::vector<Vec3> first = line.positions;
  ASSERT_GE(first.size(), 3u);

  vehicle.transform().SetPosition({0, 0, -19});  // a metre on, in the same cell
  // At one look every three frames, 27 frames are nine looks, one short of the forced
  // recomputation.
  Frames(27);                                    // nine more looks
  EXPECT_EQ(line.positions, first);
  Frames(3);  // the tenth: computed again although nothing left its cell
  // The old route began near z = -20, a full metre away and outside the slack, so this passes only
  // with a newly computed route.
  EXPECT_LT(glm::distance(line.positions.front(), Vec3(0, 0, -19)), kGridSlack);

  vehicle.transform().SetPosition({0, 0, -15});  // into the next cell
  Frames(3);
  EXPECT_LT(glm::distance(line.positions.front(), Vec3(0, 0, -15)), kGridSlack);
}

TEST_F(DrawMapPathTest, ATargetOffTheRoadIsReachedByTheRoadThenALastStraightLeg) {
  target.transform().SetPosition({15, 0, 5});  // on the grass, 12 m from the road
  AddDrawer();
  Frames(3);
  ASSERT_GE(line.positionCount(), 3);
  // Compared exactly, because the last corner must be the target's own position and not the
  // nearest point of the road.
  EXPECT_EQ(line.positions.back(), target.transform().position());
  // The final corner lies on the grass, so it is left out before the rest is held to the roads.
  const std::vector<Vec3> on_road(line.positions.begin(), line.positions.end() - 1);
  ExpectRouteOnRoads(on_road, vehicle.transform().position(), on_road.back());
}

TEST_F(DrawMapPathTest, OffTheRoadOrWithoutARouteTheLastRouteIsKept) {
  DrawMapPath& drawer = AddDrawer();
  Frames(3);
  const std::vector<Vec3> first = line.positions;
  ASSERT_GE(first.size(), 2u);

  // Nine metres off the road edge: no sample within 2 m, so the last route is drawn again.
  vehicle.transform().SetPosition({12, 0, -20});
  // The target moves as well, so a route computed now would end somewhere else and could not pass
  // for the old one.
  target.transform().SetPosition({0, 0, 10});
  Frames(3);
  EXPECT_EQ(line.positions, first);

  // Back on the road with an unreachable goal: the remembered route stays on the map.
  vehicle.transform().SetPosition({0, 0, -20});
  // The ground ends at z = 30, so no path can lead to z = 80.
  target.transform().SetPosition({0, 0, 80});
  Frames(3);
  EXPECT_EQ(line.positions, first);
  EXPECT_EQ(drawer.aa, first);
  vehicle.transform().SetPosition({12, 0, -20});
  Frames(3);
  EXPECT_EQ(line.positions, first);
}

TEST_F(DrawMapPathTest, OnFootTheRouteLeadsFromTheAnimalOverTheGrass) {
  GameObject& cow = world.CreateObject("Cow");
  cow.transform().SetPosition({20, 0, -15});
  target.transform().SetPosition({15, 0, 5});  // on the grass, like the animal
  DrawMapPath& drawer = AddDrawer();
  drawer.SetPlayer(&cow);
  Frames(3);
  ASSERT_GE(line.positionCount(), 2);
  EXPECT_LT(glm::distance(line.positions.front(), cow.transform().position()), kGridSlack);
  EXPECT_LT(glm::distance(line.positions.back(), target.transform().position()), kGridSlack);
  float length = 0;
  for (int i = 1; i < line.positionCount(); ++i)
    length += glm::distance(line.positions[i - 1], line.positions[i]);
  // The straight distance is about 20.6 m, so the limit is about 22.7 m. Going round by the road
  // is far longer and would fail.
  EXPECT_LT(length, 1.1f * glm::distance(cow.transform().position(), target.transform().position()))
      << "straight across the grass, not round by the road";

  drawer.SetPlayer(&vehicle);  // back at the wheel: the road route from the vehicle
  Frames(3);
  ASSERT_GE(line.positionCount(), 3);
  EXPECT_EQ(line.positions.back(), target.transform().position());
  const std::vector<Vec3> on_road(line.positions.begin(), line.positions.end() - 1);
  ExpectRouteOnRoads(on_road, vehicle.transform().position(), on_road.back());
}

TEST_F(DrawMapPathTest, TheAgentsPathReceivesTheRouteWhenThereIsAnAgent) {
  for (const bool with_agent : {true, false}) {
    SCOPED_TRACE(with_agent ? "with agent" : "without agent");
    GameObject& car = world.CreateObject(with_agent ? "AgentCar" : "PlainCar");
    car.transform().SetPosition({0, 0, -20});
    auto& drawer = car.AddComponent<DrawMapPath>();
    drawer.Target = &target;
    drawer.line = &line;
    NavMeshAgent* agent = with_agent ? &car.AddComponent<NavMeshAgent>() : nullptr;
    drawer.agent = agent;
    Frames(3);
    // With an agent the corners go into the agent's path and the drawer's own path stays empty;
    // without one the drawer's path holds them.
    const NavMeshPath& filled = agent ? agent->path : drawer.path;
    EXPECT_EQ(filled.corners, line.positions);
    EXPECT_GE(filled.corners.size(), 3u);
    if (agent) {
      EXPECT_TRUE(drawer.path.corners.empty());
    }
    // Both cars draw on the same line, so the first must be gone before the second pass; the extra
    // frame lets the removal finish.
    world.Destroy(car);
    Frames(1);
  }
}

TEST_F(DrawMapPathTest, ResetTargetShrinksTheRouteAndAFirstRouteNeedsNoUpdate) {
  DrawMapPath& drawer = AddDrawer();
  GameObject& start = world.CreateObject("Start");
  start.transform().SetPosition({0, 0, 15});
  // The route has to be on the line as soon as this call returns, since no frame has been stepped
  // yet. It begins at the given start and not at the vehicle.
  drawer.SetDestinationAtFirst(start.transform());
  ExpectRouteOnRoads(line.positions, {0, 0, 15}, target.transform().position());
  EXPECT_TRUE(drawer.aa.empty()) << "a first route is drawn, not remembered";

  drawer.ResetTarget();
  // The target becomes the drawer's own vehicle, so start and end coincide and the next look pulls
  // each corner to within the slack of it.
  EXPECT_EQ(drawer.Target.get(), &vehicle);
  EXPECT_TRUE(drawer.isTaxi);
  Frames(3);
  for (const Vec3& corner : line.positions)
    EXPECT_LT(glm::distance(corner, vehicle.transform().position()), kGridSlack);
}

TEST_F(DrawMapPathTest, TheInstanceIsTheDrawerCreatedLast) {
  DrawMapPath& first = AddDrawer();
  EXPECT_EQ(DrawMapPath::_instance, &first);
  GameObject& other = world.CreateObject("OtherCar");
  DrawMapPath& second = other.AddComponent<DrawMapPath>();
  EXPECT_EQ(DrawMapPath::_instance, &second);
  EXPECT_FALSE(second.isTaxi);
  world.Destroy(other);
  Frames(1);
  // The instance does not fall back to the first drawer, though that one still exists, so users of
  // it must allow for null.
  EXPECT_EQ(DrawMapPath::_instance, nullptr);
}

TEST(DrawMapPathLevelTest, TakesTheLevelsRouteLineWhenItStarts) {
  level_test::LevelScene scene;
  scene.AddLevel(LevelType::Drive, 1);
  GameObject& truck = scene.AddVehicle();
  DrawMapPath& drawer = *truck.GetComponent<VehicleProperties>()->mapPath;
  // A separate line is assigned first, so the final comparison can hold only if starting the
  // drawer replaced it with the level's line.
  drawer.line = &scene.world.CreateObject("OwnLine").AddComponent<LineRenderer>();
  scene.Start();  // switches the vehicle on; its drawer starts with the next frame
  scene.Step();
  EXPECT_EQ(drawer.line.get(), scene.manager().Line.get());
}

}  // namespace
}  // namespace ark
