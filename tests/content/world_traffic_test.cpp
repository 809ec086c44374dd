// Each world's traffic as the game loads it, headless: the road graph of the live world is whole
// (every point linked both ways to another point of the same world, each with a collider), its
// manager is the one in charge, and within seconds traffic drives on its roads, up the snow
// world's hairpins too.

#include <gtest/gtest.h>

#include <string>

#include "app/game.h"
#include "app/options.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/traffic.h"
#include "platform/transform.h"
#include "platform/world.h"
#include "support/headless_gameplay.h"
#include "support/temp_dir.h"
#include "traffic/CreateAI.h"

namespace ark {
namespace {

// Starts the whole game at one level per case and runs a single frame so that the level's world is
// live. The road graph is then checked link by link, before any driving is judged, because the
// vehicles' targets are points of that graph. After that the game runs frame by frame while active
// vehicles are counted and their heights and targets checked. Everything is tied to the live
// world's Traffic object: nodes, spawner and targets must lie under it.
constexpr float kFrameTime = 0.05f;
constexpr float kDriveSeconds = 15;

// `level` picks what the game loads, and `world` names the child of "Worlds" that must then be
// active.
struct WorldCase {
  const char* name;
  int level;
  const char* world;
  const char* stand_at;  // a road point the player stands at instead of its start; or null
};

// Climbs the parents until it meets `root` or runs out. The walk begins at the object itself, so
// `root` counts as being under itself.
bool Under(const GameObject& object, const Transform& root) {
  for (const Transform* t = &object.transform(); t; t = t->parent())
    if (t == &root) return true;
  return false;
}

class WorldTrafficTest : public testing::TestWithParam<WorldCase> {};

TEST_P(WorldTrafficTest, RoadGraphIsWholeAndTrafficDrivesOnIt) {
  const WorldCase& c = GetParam();
  TempDir dir;
  Options options = HeadlessGameplay((dir.path() / "data").string(), kFrameTime, 5);
  options.choice.level = c.level;
  options.choice.vehicle = 0;
  // The log level outlasts the game, so the old one is kept and put back at the end.
  const LogLevel level = Log::Level();
  Log::SetLevel(LogLevel::Error);
  Game game(options);
  ASSERT_TRUE(game.Start());
  game.RunFrame();  // the level's set-up switches its world on
  World& world = game.world();
  const Transform* live = world.Find("Worlds")->transform().Find(c.world);
  ASSERT_TRUE(live && live->gameObject().activeInHierarchy());
  const Transform* traffic_root = live->Find("Traffic");
  ASSERT_NE(traffic_root, nullptr);
  AIContoller* traffic = AIContoller::manager;
  // Compares identity, not just presence: a manager belonging to another world would fail here.
  ASSERT_TRUE(traffic && &traffic->gameObject() == &traffic_root->gameObject());

  const std::vector<Node*> nodes = world.FindObjectsOfType<Node>();
  ASSERT_GT(nodes.size(), 40u);
  for (const Node* node : nodes) {
    const GameObject& object = node->gameObject();
    EXPECT_TRUE(Under(object, *traffic_root)) << object.path() << " is not the live world's";
    EXPECT_NE(object.GetComponent<Collider>(), nullptr) << object.path();
    // Both links get the same checks. A null one ends the test at once, since the following lines
    // dereference it.
    for (const GameObject* linked : {node->previousNode.get(), node->nextNode.get()}) {
      ASSERT_NE(linked, nullptr) << object.path() << " has a broken link";
      EXPECT_NE(linked, &object) << object.path() << " links to itself";
      EXPECT_NE(linked->GetComponent<Node>(), nullptr) << object.path();
      EXPECT_TRUE(Under(*linked, *traffic_root)) << object.path() << " links out of its world";
    }
  }

  GameObject* stand_in = nullptr;
  if (c.stand_at) {
    // The path leads through PassRoadGraph, so `stand_at` only suits a world that has such a
    // graph.
    const Transform* spot =
        traffic_root->Find(std::string("RoadGraph/PassRoadGraph/") + c.stand_at);
    ASSERT_NE(spot, nullptr) << c.stand_at;
    stand_in = &world.CreateObject("StandIn");
    stand_in->transform().SetPosition(spot->position());
  }
  const CreateAI* spawner = world.FindObjectOfType<CreateAI>();
  ASSERT_TRUE(spawner && Under(spawner->gameObject(), *traffic_root));
  int busiest = 0;
  // 15 s in frames of 0.05 s is about 300 frames.
  for (int frame = 0; frame < static_cast<int>(kDriveSeconds / kFrameTime); ++frame) {
    world.time().SetTimeScale(1);  // past the briefing: traffic keeps running
    if (stand_in) traffic->player = stand_in;
    game.RunFrame();
    int active = 0;
    for (const Handle<GameObject>& entry : spawner->vehiclesList) {
      const GameObject* vehicle = entry.get();
      // Inactive entries are vehicles waiting in the pool, which have no place on the road to
      // check.
      if (!vehicle || !vehicle->activeInHierarchy()) continue;
      ++active;
      ASSERT_GT(vehicle->transform().position().y, -1) << "a traffic vehicle fell through";
      const GameObject* heading_for = vehicle->GetComponent<AIVehicle>()->currentNode.get();
      // A vehicle may have no target at the moment, but a target in another world is a failure.
      EXPECT_TRUE(!heading_for || Under(*heading_for, *traffic_root));
    }
    // The count changes as vehicles come and go, so the highest one seen is kept, not the last.
    busiest = std::max(busiest, active);
  }
  RecordProperty("busiest", busiest);
  EXPECT_GE(busiest, 2) << "no traffic drove in " << c.world;
  // Made a std::string so that the text is compared; two `const char*` would compare addresses.
  if (std::string(c.world) != "GameWorld") {
    EXPECT_EQ(traffic->currentHumans, 0) << "pedestrians walk only where there are sidewalks";
  }
  Log::SetLevel(level);
}

INSTANTIATE_TEST_SUITE_P(Worlds, WorldTrafficTest,
                         testing::Values(WorldCase{"Base", 1, "GameWorld", nullptr},
                                         WorldCase{"Snow", 27, "SnowWorld", nullptr},
                                         WorldCase{"SnowHairpins", 36, "SnowWorld",
                                                   "PassRoadNode8"},
                                         WorldCase{"Desert", 37, "DesertWorld", nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ark
