// The autopilot's steering on small scenes with the real kits: the gamepad it holds must bring
// a truck, an animal and the helicopter to a point, round what stands in the way.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "../kits/heli_test_scene.h"
#include "../kits/truck_rig.h"
#include "app/autopilot_drive.h"
#include "app/autopilot_fly.h"
#include "app/autopilot_goal.h"
#include "app/autopilot_route.h"
#include "app/autopilot_walk.h"
#include "kits/walker_math.h"
#include "platform/navigation.h"
#include "platform/render.h"
#include "platform/transform.h"
#include "platform/walker.h"
#include "support/physics_test_scene.h"

namespace ark {
namespace {

// Seconds of simulated time per frame. The loops divide their time limits by it, so the 90 s drive
// runs for about 4500 frames.
constexpr float kStep = 0.02f;

// Turns the area's index into a mask with that one bit set: an index of 3 would give 8.
int RoadMask() {
  return 1 << Navigation::GetAreaFromName("Road");
}

// A ground box whose top is at y = 0, solid and walkable.
void Ground(World& world, float size) {
  GameObject& ground = physics_test::Box(world, "Ground", {0, -0.5f, 0}, {size, 1, size});
  // The mesh source has a size of its own, so it has to repeat the box's, or the walkable area and
  // the solid ground would differ.
  ground.AddComponent<NavMeshSource>().size = {size, 1, size};
}

// A strip of road from `a` to `b` on the ground, `width` wide.
void Road(World& world, Vec3 a, Vec3 b, float width) {
  GameObject& strip = world.CreateObject("Road");
  // The centre lies halfway between the ends and 0.1 down. With a thickness of 0.2 the top is at y
  // = 0, flush with the ground.
  strip.transform().SetPosition((a + b) * 0.5f + Vec3(0, -0.1f, 0));
  strip.transform().SetEulerAngles({0, walker::YawOf(b - a), 0});
  auto& source = strip.AddComponent<NavMeshSource>();
  // The yaw above turns the strip's local z along the road, so z is its length. It reaches half a
  // width past each end: 80 long and 8 wide gives 88, and two strips that share an end fill the
  // whole corner square.
  source.size = {width, 0.2f, glm::distance(a, b) + width};
  source.area = "Road";
}

// --- Driving ---------------------------------------------------------------------------------

struct DriveCase {
  std::string name;
  Vec3 goal;
  float heading;  // the truck's at the start [Units: degrees]
};

// GoogleTest finds this overload by the argument's type and prints the case's name in a failure
// instead of its raw bytes.
void PrintTo(const DriveCase& c, std::ostream* out) {
  *out << c.name;
}

// An L of road, up +Z then along +X, with a building filling the inside of the bend.
class AutopilotDriveTest : public testing::TestWithParam<DriveCase> {
 protected:
  AutopilotDriveTest() {
    Ground(world, 300);
    Road(world, {0, 0, 0}, {0, 0, 80}, 8);
    Road(world, {0, 0, 80}, {80, 0, 80}, 8);
    // Covers x 10 to 70 and z 5 to 65, which leaves 6 units to the edge of the first strip and 11
    // to the second. It gets no mesh source here.
    physics_test::Box(world, "Building", {40, 5, 35}, {60, 10, 60});
  }

  World world;
};

// Closes the loop by hand: each frame reads the truck's state, turns it into gamepad input and
// then steps the world, so the step already acts on that input.
TEST_P(AutopilotDriveTest, TheTruckFollowsTheRoadAndStopsAtTheGoal) {
  const DriveCase& c = GetParam();
  CarController& car = AddTruck(world, {0, 0.8f, 5});
  car.gameObject().AddComponent<DrivingControls>().car = car;
  Transform& truck = car.transform();
  truck.SetEulerAngles({0, c.heading, 0});
  AutopilotRoute route;
  // Planned once, before the first frame. The loop only asks this route for aims, so the truck has
  // to recover from any drift without a new plan.
  route.Plan(world, truck.position(), c.goal, RoadMask(), 40);
  float nearest_building = 1e9f;
  // There is no early exit at the goal: the truck must still be standing there when the 90 s are
  // over, not just pass through.
  for (int frame = 0; frame < static_cast<int>(90 / kStep); ++frame) {
    DriveState state{truck.position(), truck.forward(), car.speedKmh(),
                     route.Aim(truck.position(), 5), 0};
    state.goalDistance = route.Remaining(state.position);
    ApplyPilotInput(world.input(), DriveToward(state));
    world.Step(kStep);
    const Vec3 p = truck.position();
    // The larger of the two axis distances from the building's centre, which is exactly 30 at a
    // wall. At the start, (0, 5), it is max(40, 30) = 40.
    nearest_building = std::min(nearest_building, std::max(std::abs(p.x - 40), std::abs(p.z - 35)));
  }
  EXPECT_LT(FlatDistance(truck.position(), c.goal), 3) << FormatPoint(truck.position());
  EXPECT_LT(std::abs(car.speedKmh()), 3);
  EXPECT_GT(nearest_building, 31);  // never scraped the building (its half size is 30)
}

// The goals cover the bend, a straight run, a point 9 units behind the truck's start and a truck
// that first has to turn round.
INSTANTIATE_TEST_SUITE_P(Goals, AutopilotDriveTest,
                         testing::Values(DriveCase{"RoundTheBend", {70, 0.8f, 80}, 0},
                                         DriveCase{"UpTheRoad", {0, 0.8f, 50}, 0},
                                         DriveCase{"JustBehind", {0, 0.8f, -4}, 0},
                                         DriveCase{"FacingTheWrongWay", {0, 0.8f, 60}, 180}),
                         [](const testing::TestParamInfo<DriveCase>& info) {
                           // Becomes part of the test's name, so a case name may hold only
                           // letters, digits and underscores.
                           return info.param.name;
                         });

// --- Walking ---------------------------------------------------------------------------------

struct WalkCase {
  std::string name;
  bool wall_on_the_mesh;  // the route knows the wall; else only the probes see it
  float camera_yaw;
};

void PrintTo(const WalkCase& c, std::ostream* out) {
  *out << c.name;
}

// A cow on open ground with a wall between her and the goal.
class AutopilotWalkTest : public testing::TestWithParam<WalkCase> {
 protected:
  AutopilotWalkTest() {
    Ground(world, 80);
    camera.AddComponent<Camera>();
    cow.transform().SetPosition({0, 0, 0});
    cow.AddComponent<WalkerController>();
    steer = &cow.AddComponent<WalkerInput>();
  }

  // Declared before the camera and the cow, because their initialisers create them in it.
  World world;
  GameObject& camera = world.CreateObject("Main Camera");
  GameObject& cow = world.CreateObject("Cow");
  WalkerInput* steer = nullptr;
};

TEST_P(AutopilotWalkTest, TheAnimalWalksRoundTheWallToTheGoal) {
  const WalkCase& c = GetParam();
  // Spans x -4 to 6 across the straight line to the goal, so the left end is the shorter way
  // round.
  GameObject& wall = physics_test::Box(world, "Wall", {1, 1, 6}, {10, 2, 0.5f});
  if (c.wall_on_the_mesh) wall.AddComponent<NavMeshSource>().size = {10, 2, 0.5f};
  camera.transform().SetEulerAngles({20, c.camera_yaw, 0});
  const Vec3 goal{0, 0, 12};
  AutopilotRoute route;
  route.Plan(world, cow.transform().position(), goal, kAllAreas, 10);
  // Made once outside the loop, so anything it keeps about a detour lasts from frame to frame.
  WalkAround around;
  float walked = 0;
  for (int frame = 0; frame < static_cast<int>(30 / kStep); ++frame) {
    const Vec3 at = cow.transform().position();
    if (FlatDistance(at, goal) < 0.5f) break;
    // The route gives the next point and `around` may bend it. When the wall is not on the mesh,
    // the route leads straight through it and only this second stage can avoid it.
    const Vec3 aim = around.Aim(cow, route.Aim(at, 0.7f));
    ApplyPilotInput(world.input(),
                    WalkToward(at, aim, WalkerSteeringYaw(*steer), route.Remaining(at)));
    world.Step(kStep);
    walked += FlatDistance(at, cow.transform().position());
  }
  EXPECT_LT(FlatDistance(cow.transform().position(), goal), 0.5f)
      << FormatPoint(cow.transform().position());
  // The straight way is 12 long and may end 0.5 early. Round the left end it is about 14.5, so 13
  // lies between the two.
  EXPECT_GT(walked, 13);  // round the wall, not through it
}

// Both kinds of wall are tried with the camera straight and turned, since the input is worked out
// from the steering yaw.
INSTANTIATE_TEST_SUITE_P(Walls, AutopilotWalkTest,
                         testing::Values(WalkCase{"OnTheMesh", true, 0},
                                         WalkCase{"OnTheMeshCameraTurned", true, 90},
                                         WalkCase{"OnlySolid", false, 0},
                                         WalkCase{"OnlySolidCameraTurned", false, -135}),
                         [](const testing::TestParamInfo<WalkCase>& info) {
                           return info.param.name;
                         });

// --- Flying ----------------------------------------------------------------------------------

struct FlyCase {
  std::string name;
  Vec3 goal;
};

void PrintTo(const FlyCase& c, std::ostream* out) {
  *out << c.name;
}

class AutopilotFlyTest : public testing::TestWithParam<FlyCase> {};

TEST_P(AutopilotFlyTest, TheHelicopterClimbsFliesOverAndSinksOntoTheGoal) {
  const FlyCase& c = GetParam();
  World world;
  heli_test::Floor(world);
  HelicopterController& heli = heli_test::Helicopter(world, {0, 0.6f, 0});
  Transform& body = heli.transform();
  float highest = 0;
  bool arrived = false;
  // Ends on arrival. Otherwise it gives up after 60 s and the check on `arrived` fails.
  for (int frame = 0; frame < static_cast<int>(60 / kStep) && !arrived; ++frame) {
    FlightState state;
    state.position = body.position();
    state.yaw = walker::YawOf(body.forward());
    state.maxSpeed = heli.maxSpeed;
    state.goal = c.goal;
    ApplyPilotInput(world.input(), FlyToward(state));
    world.Step(kStep);
    highest = std::max(highest, body.position().y);
    // Judged by position alone: within 2 units on the flat and less than 2.5 above the goal, so
    // below 10.5 for the goal at height 8. The start is low enough for the ground goals but too
    // far away.
    arrived = FlatDistance(body.position(), c.goal) < 2 && body.position().y < c.goal.y + 2.5f;
  }
  EXPECT_TRUE(arrived) << FormatPoint(body.position());
  EXPECT_GT(highest, c.goal.y + 10);  // on the way at a safe height
}

INSTANTIATE_TEST_SUITE_P(
    Goals, AutopilotFlyTest,
    testing::Values(FlyCase{"Ahead", {0, 0.5f, 60}}, FlyCase{"Behind", {0, 0.5f, -45}},
                    FlyCase{"ToTheSide", {-40, 0.5f, 10}}, FlyCase{"OnARoof", {30, 8, 30}}),
    [](const testing::TestParamInfo<FlyCase>& info) { return info.param.name; });

}  // namespace
}  // namespace ark
