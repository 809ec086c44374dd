// The gameplay scene as the game loads it: the levels, vehicles and rewards the level flow
// relies on, each level's set-up handing the player the right controls, and the first level
// played through with real trigger contacts.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/scene/scene_director.h"
#include "engine/store/sqlite_store.h"
#include "level/Checkpoint.h"
#include "level/CheckpointController.h"
#include "level/HeliTrigger.h"
#include "level/LevelManager.h"
#include "level/LevelProperties.h"
#include "level/LookAtTargetController.h"
#include "level/ObjectiveStatment.h"
#include "level/ParkAnimal.h"
#include "level/ParkVehicle.h"
#include "level/ParkingTrigger.h"
#include "level/PickAnimal.h"
#include "level/UiManagetObjective.h"
#include "level/VehicleProperties.h"
#include "platform/ad_sdk.h"
#include "platform/analytics.h"
#include "platform/animation.h"
#include "platform/build_settings.h"
#include "platform/cameras.h"
#include "platform/game_object.h"
#include "platform/helicopter.h"
#include "platform/input.h"
#include "platform/layers.h"
#include "platform/log.h"
#include "platform/minimap.h"
#include "platform/navigation.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/transform.h"
#include "platform/vehicle.h"
#include "platform/walker.h"
#include "platform/world.h"
#include "state/PrefsManager.h"
#include "support/temp_dir.h"

namespace ark {
namespace {

constexpr float kStep = 0.02f;
constexpr int kBus = 5;
constexpr int kRoyalCoach = 12;  // the bus repainted: it carries passengers too

// The designs the scene is generated from: every entry of "levels" is a level.
nlohmann::json LevelDesigns() {
  std::ifstream in(std::string(ARK_CONTENT_DIR) + "/levels/levels.json");
  return nlohmann::json::parse(in);
}

class GameplaySceneTest : public testing::Test {
 protected:
  GameplaySceneTest() : store(dir.path()) {
    EXPECT_TRUE(Layers::LoadFile(std::string(ARK_CONTENT_DIR) + "/layers.json"));
    PlayerPrefs::Install(&store);
    AnalyticsSdk::Reset();
    AnalyticsSdk::SetDirectory(dir.path().string());
    AnalyticsSdk::Initialize();
    BuildSettings settings = saved_settings;
    settings.ad_sdk_key = std::string(86, 'k');  // a well-formed key: the ad network starts
    BuildSettings::Install(settings);
    AdSdk::Reset();
    AdSdk::AttachWorld(world);
  }
  ~GameplaySceneTest() override {
    AdSdk::Reset();
    BuildSettings::Install(saved_settings);
    AnalyticsSdk::Reset();
    PlayerPrefs::Install(nullptr);
  }

  // Loads the scene for a challenge level (or free roam with level 0) and runs its set-up.
  LevelManager& Play(int level, int vehicle) {
    PrefsManager::SetGameMode(level == 0 ? "free" : "challange");
    if (level > 0) PrefsManager::SetCurrentLevel(level);
    PrefsManager::SetSelectedPlayerValue(vehicle);
    Load();
    Frames(3);
    return Manager();
  }

  void Load() {
    SceneDirector& director = SceneDirector::Install(world, ARK_CONTENT_DIR);
    EXPECT_TRUE(director.LoadNow("GamePlay")) << director.lastError();
  }

  LevelManager& Manager() const {
    const auto managers = world.FindObjectsOfType<LevelManager>(true);
    EXPECT_EQ(managers.size(), 1u);
    return *managers.front();
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) world.Step(kStep);
  }

  // Closes the objective panel, with every text waiting behind the first.
  void CloseObjectivePanel() {
    UiManagetObjective& hud = *UiManagetObjective::instance;
    for (int i = 0; i < 5 && hud.ObjectivePannel->activeSelf(); ++i) hud.HideObjectivePannel();
    ASSERT_FALSE(hud.ObjectivePannel->activeSelf());
  }

  GameObject& CurrentObjective(const LevelManager& manager) const {
    const LevelProperties& level = *manager.CurrentLevelProperties;
    return *level.LevelObjective.at(static_cast<std::size_t>(level.currentobjective));
  }

  // Puts `mover` at `volume`'s centre, as if it had walked or driven in, and lets contacts run.
  void MoveInto(GameObject& mover, const GameObject& volume) {
    mover.transform().SetPosition(volume.transform().position() + Vec3{0, 0.1f, 0});
    Frames(3);
  }

  const BuildSettings saved_settings = BuildSettings::Current();
  TempDir dir;
  SqliteStore store;
  World world;
};

template <typename T>
T* FindIn(const GameObject& object) {
  return object.GetComponentInChildren<T>(true);
}

TEST_F(GameplaySceneTest, LevelsVehiclesAndRewardsAreWired) {
  Load();
  const LevelManager& manager = Manager();

  const nlohmann::json designs = LevelDesigns()["levels"];
  ASSERT_EQ(manager.Reward.size(), designs.size());
  for (std::size_t i = 0; i < designs.size(); ++i)
    EXPECT_EQ(manager.Reward[i], designs[i]["reward"].get<int>()) << "level " << i + 1;
  ASSERT_EQ(manager.Levels.size(), designs.size());
  EXPECT_EQ(UiManagetObjective::instance->TotalLevels, static_cast<int>(designs.size()) + 1)
      << "Next from the last level goes to the menu";
  std::vector<const LevelProperties*> levels;
  for (const auto& level : manager.Levels) levels.push_back(level->GetComponent<LevelProperties>());
  levels.push_back(manager.FreeModeLevelProperties.get());
  for (const LevelProperties* level : levels) {
    ASSERT_NE(level, nullptr);
    const std::string name = level->gameObject().name();
    EXPECT_FALSE(level->gameObject().activeSelf()) << name;
    EXPECT_FALSE(level->LevelStatment.empty()) << name;
    EXPECT_TRUE(level->PlayerPosition) << name;
    ASSERT_FALSE(level->LevelObjective.empty()) << name;
    for (const auto& objective : level->LevelObjective) {
      EXPECT_FALSE(objective->activeSelf()) << name << "/" << objective->name();
      const auto* statement = objective->GetComponent<ObjectiveStatment>();
      ASSERT_NE(statement, nullptr) << name << "/" << objective->name();
      EXPECT_FALSE(statement->Statment.empty()) << name << "/" << objective->name();
    }
  }
  EXPECT_EQ(levels[3]->CurrentLevelType, LevelType::Heli);
  EXPECT_EQ(levels[2]->CurrentLevelType, LevelType::ThirdPerson);
  int stage_breaks = 0;
  for (const auto& objective : levels[4]->LevelObjective)
    stage_breaks += objective->GetComponent<ObjectiveStatment>()->IsShowCompleteLevel ? 1 : 0;
  EXPECT_EQ(stage_breaks, 1);

  const LevelProperties& free = *manager.FreeModeLevelProperties;
  EXPECT_TRUE(free.freemode);
  EXPECT_EQ(free.LevelObjective.size(), 4u);
  EXPECT_GE(free.DropPosition.size(), 5u);
  for (const auto& drop : free.DropPosition) {
    ASSERT_GT(drop->transform().childCount(), 0) << drop->name();
    EXPECT_GT(drop->transform().GetChild(0)->childCount(), 0) << drop->name();
  }

  ASSERT_EQ(manager.Players.size(), 13u);
  for (std::size_t number = 0; number < manager.Players.size(); ++number) {
    const GameObject& vehicle = *manager.Players[number];
    EXPECT_FALSE(vehicle.activeSelf()) << vehicle.name();
    EXPECT_NE(vehicle.GetComponent<CarController>(), nullptr) << vehicle.name();
    const auto* properties = vehicle.GetComponent<VehicleProperties>();
    ASSERT_NE(properties, nullptr) << vehicle.name();
    EXPECT_EQ(properties->isPessangerinBus, number == kBus || number == kRoyalCoach)
        << vehicle.name();
  }
  ASSERT_TRUE(manager.Helicoper);
  EXPECT_NE(manager.Helicoper->GetComponent<HeliTrigger>(), nullptr);
  EXPECT_TRUE(manager.carCamera);
  EXPECT_TRUE(manager.canvasController);
  EXPECT_TRUE(manager.Line);
}

// References the task components follow at run time; an empty one stalls the level.
TEST_F(GameplaySceneTest, EveryTaskComponentIsWired) {
  Load();
  for (const ParkVehicle* park : world.FindObjectsOfType<ParkVehicle>(true)) {
    EXPECT_TRUE(park->VehiclePosition) << park->gameObject().name();
    EXPECT_TRUE(park->ObjectToHide) << park->gameObject().name();
  }
  for (const ParkingTrigger* zone : world.FindObjectsOfType<ParkingTrigger>(true)) {
    ASSERT_TRUE(zone->animator) << zone->gameObject().name();
    EXPECT_FALSE(zone->animator->enabled()) << "the marker pulses only once a vehicle arrives";
  }
  for (const ParkAnimal* bay : world.FindObjectsOfType<ParkAnimal>(true)) {
    if (!bay->MakeChild) continue;
    EXPECT_GT(bay->transform().childCount(), 0) << bay->gameObject().name();
  }
  const auto chains = world.FindObjectsOfType<CheckpointController>(true);
  ASSERT_FALSE(chains.empty());
  for (const CheckpointController* chain : chains) {
    EXPECT_FALSE(chain->CheckpointsList.empty());
    EXPECT_TRUE(chain->Arrow);
  }
  for (const PickAnimal* point : world.FindObjectsOfType<PickAnimal>(true)) {
    EXPECT_TRUE(point->Cage) << point->gameObject().name();
    EXPECT_TRUE(point->checkpoint) << point->gameObject().name();
  }
}

enum class Steering { Vehicle, Animal, Helicopter };

struct SetUpCase {
  const char* name;
  int level;  // 0: free roam
  int vehicle;
  Steering first;  // what the player steers when the level starts
};

class LevelSetUpTest : public GameplaySceneTest, public testing::WithParamInterface<SetUpCase> {};

// Each level starts without an error and with the player steering its first subject: only that
// subject's camera is on.
TEST_P(LevelSetUpTest, StartsWithTheFirstTaskInHand) {
  LogCapture log;
  const LevelManager& manager = Play(GetParam().level, GetParam().vehicle);
  for (const auto& line : log.Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
  ASSERT_TRUE(manager.CurrentLevelProperties);
  EXPECT_TRUE(CurrentObjective(manager).activeInHierarchy());
  const UiManagetObjective& hud = *UiManagetObjective::instance;
  EXPECT_EQ(hud.Car_camera->activeInHierarchy(), GetParam().first == Steering::Vehicle);
  EXPECT_EQ(hud.walkerCamera->gameObject().activeInHierarchy(),
            GetParam().first == Steering::Animal);
  EXPECT_EQ(hud.HeliCam->gameObject().activeInHierarchy(),
            GetParam().first == Steering::Helicopter);
}

INSTANTIATE_TEST_SUITE_P(GameplayScene, LevelSetUpTest,
                         testing::Values(SetUpCase{"CowToZoo", 1, 1, Steering::Animal},
                                         SetUpCase{"TwoSheep", 2, 1, Steering::Animal},
                                         SetUpCase{"DogOnFoot", 3, 0, Steering::Animal},
                                         SetUpCase{"Cages", 4, 1, Steering::Helicopter},
                                         SetUpCase{"TwoStages", 5, 2, Steering::Animal},
                                         SetUpCase{"SnowReindeer", 27, 1, Steering::Animal},
                                         SetUpCase{"SnowCages", 30, 3, Steering::Helicopter},
                                         SetUpCase{"SnowBus", 32, kBus, Steering::Vehicle},
                                         SetUpCase{"DesertCamel", 37, 1, Steering::Animal},
                                         SetUpCase{"DesertGates", 41, 2, Steering::Vehicle},
                                         SetUpCase{"DesertFinale", 46, 1, Steering::Animal},
                                         SetUpCase{"FreeRoam", 0, 3, Steering::Vehicle},
                                         SetUpCase{"FreeRoamBus", 0, kBus, Steering::Vehicle}),
                         [](const auto& info) { return std::string(info.param.name); });

// The level's environment decides the live world; the others are off, and the road the
// minimap route and the autopilot follow is that world's.
TEST_F(GameplaySceneTest, TheLevelsEnvironmentDecidesTheLiveWorld) {
  const struct {
    int level;  // 0: free roam
    const char* live;
  } cases[] = {{1, "GameWorld"},    {26, "GameWorld"},   {27, "SnowWorld"}, {36, "SnowWorld"},
               {37, "DesertWorld"}, {46, "DesertWorld"}, {0, "GameWorld"}};
  for (const auto& c : cases) {
    const LevelManager& manager = Play(c.level, 1);
    for (const char* name : {"GameWorld", "SnowWorld", "DesertWorld"}) {
      const Transform* environment = world.Find("Worlds")->transform().Find(name);
      ASSERT_NE(environment, nullptr) << name;
      EXPECT_EQ(environment->gameObject().activeSelf(), std::string(name) == c.live)
          << c.level << " " << name;
    }
    NavMeshHit road;
    const int road_mask = 1 << Navigation::GetAreaFromName("Road");
    EXPECT_TRUE(Navigation::Get(world).SamplePosition(
        manager.SelectedPlayer->transform().position(), 20, road_mask, road))
        << "level " << c.level << " starts by a road of " << c.live;
  }
}

// Level 1 end to end: the cow rides on the truck's bed, the truck parks at the zoo, the cow
// walks out into its pen and the level completes.
// The whole of level 1 is played by tests/scripts/level1_placed.script; this checks where the
// loaded cow stands, which a script cannot see.
TEST_F(GameplaySceneTest, LoadedCowStandsOnTheBedBehindTheCab) {
  LevelManager& manager = Play(1, 1);
  CloseObjectivePanel();
  GameObject& truck = *manager.SelectedPlayer;
  GameObject& cow = *world.Find("Levels/Level1/Objective0/Cow");

  MoveInto(cow, FindIn<ParkAnimal>(CurrentObjective(manager))->gameObject());
  ASSERT_EQ(cow.transform().parent(), &truck.transform());
  const Vec3 on_bed = cow.transform().localPosition();
  EXPECT_NEAR(on_bed.x, 0, 0.01f);
  EXPECT_GT(on_bed.y, 0.3f) << "the cow stands on the bed floor, above the wheel centres";
  EXPECT_LT(on_bed.z, 1.2f) << "behind the cab";
  EXPECT_GT(on_bed.z, -3.3f) << "in front of the tailgate";
  EXPECT_EQ(manager.CurrentLevelProperties->currentobjective, 1);
}

// The keys go to what the player steers now: walking the cow to the truck, and walking it out
// of the parked truck, the truck stays where it stands.
TEST_F(GameplaySceneTest, DrivingKeysLeaveTheTruckAloneWhileTheAnimalWalks) {
  LevelManager& manager = Play(1, 1);
  CloseObjectivePanel();
  GameObject& truck = *manager.SelectedPlayer;
  GameObject& cow = *world.Find("Levels/Level1/Objective0/Cow");
  Frames(50);  // settles on its wheels
  const auto hold_keys = [&] {
    const Vec3 truck_at = truck.transform().position(), cow_at = cow.transform().position();
    for (Key key : {Key::W, Key::Up, Key::D}) world.input().Press(key);
    Frames(100);
    for (Key key : {Key::W, Key::Up, Key::D}) world.input().Release(key);
    EXPECT_LT(glm::distance(truck.transform().position(), truck_at), 0.1f);
    EXPECT_GT(glm::distance(cow.transform().position(), cow_at), 0.3f) << "the cow walks";
  };
  hold_keys();

  MoveInto(cow, FindIn<ParkAnimal>(CurrentObjective(manager))->gameObject());
  CloseObjectivePanel();
  MoveInto(truck, FindIn<ParkVehicle>(CurrentObjective(manager))->gameObject());
  Frames(static_cast<int>(3.0f / kStep));
  CloseObjectivePanel();
  Frames(10);
  ASSERT_EQ(manager.CurrentLevelProperties->currentobjective, 2);
  hold_keys();
}

}  // namespace
}  // namespace ark
