// The game binary playing each level of the gameplay scene with --autopilot, headless, on a
// fresh data directory: it must exit 0 with the level's coins and unlocks stored.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/store/sqlite_store.h"
#include "game_process.h"
#include "platform/prefs.h"
#include "state/PrefsManager.h"
#include "support/temp_dir.h"

namespace ark {
namespace {

constexpr int kWallet = 1000;
constexpr int kFreeRoamPay = 500;  // for every free-roam task but the last
constexpr int kSnowFirst = 27;     // the snow environment's levels come after the base ones
constexpr int kDesertFirst = 37;
constexpr int kBus = 5;
constexpr int kLivestockTruck = 1;
constexpr int kBigTruck = 2;
constexpr int kOffRoad = 3;

struct GameplayCase {
  std::string name;
  int level;  // 0: free roam
  int vehicle;
};

void PrintTo(const GameplayCase& c, std::ostream* out) {
  *out << c.name;
}

nlohmann::json LevelDesigns() {
  std::ifstream in(std::string(ARK_CONTENT_DIR) + "/levels/levels.json");
  return nlohmann::json::parse(in)["levels"];
}

// The vehicle a player would pick: the bus for a level of bus stops only, any vehicle for a
// helicopter level (the helicopter is flown), the livestock truck for animals.
int VehicleOfChoice(const nlohmann::json& design) {
  if (design["type"] == "Heli") return kOffRoad;
  if (design["type"] == "ThirdPerson") return kBigTruck;
  for (const auto& task : design["tasks"])
    if (!task.contains("park")) return kLivestockTruck;
  return kBus;
}

// Every designed level with its vehicle of choice, and free roam.
std::vector<GameplayCase> AllLevels() {
  std::vector<GameplayCase> cases;
  for (const auto& design : LevelDesigns()) {
    const int level = design["level"].get<int>();
    cases.push_back({"Level" + std::to_string(level), level, VehicleOfChoice(design)});
  }
  // the sheep comes down beside the big truck's bed
  cases.push_back({"Level5BigTruck", 5, kBigTruck});
  cases.push_back({"FreeRoam", 0, kOffRoad});
  // the showroom's newer vehicles, bay and rack alike
  cases.insert(cases.end(), {{"SnowTruck", 5, 6},
                             {"DesertBuggy", 2, 7},
                             {"FlatbedTruck", 3, 8},
                             {"FarmVan", 1, 9},
                             {"SnowCrawler", 5, 10},
                             {"DuneHauler", 2, 11},
                             {"RoyalCoach", 1, 12}});
  return cases;
}

int LastLevel() {
  return static_cast<int>(LevelDesigns().size());
}

// What the complete panel offers at the end of the last level of an environment, checked by a
// script after the autopilot: Next plays on from the base environment into the snow, returns
// to the menu's mode choice after the snow, and is not offered after the last level.
std::string EnvironmentEndScript(int level) {
  std::string script = "autoplay\n";
  if (level == LastLevel())
    return script + "expect-active HUD/Canvas/Complete/Buttons/Next false\n";
  // Read before the frame ends and the menu, arriving, takes its return flag.
  script +=
      "expect-active HUD/Canvas/Complete/Buttons/Next true\n"
      "call HUD/Canvas/Complete LevelCompleteScript NextButtonEvent\n"
      "expect-pref CURRENT_LEVEL " +
      std::to_string(level + 1) + "\n";
  if (level == kDesertFirst - 1) script += "expect-pref ComeForModeSelection 1\n";
  return script + "frames 2\n";
}

bool EndsAnEnvironment(int level) {
  return level == kSnowFirst - 1 || level == kDesertFirst - 1 || level == LastLevel();
}

// The level's environment (0 base, 1 snow, 2 desert) and its number inside it.
std::pair<int, int> Environment(int level) {
  if (level >= kDesertFirst) return {2, level - kDesertFirst + 1};
  if (level >= kSnowFirst) return {1, level - kSnowFirst + 1};
  return {0, level};
}

nlohmann::json GamePlayScene() {
  std::ifstream in(std::string(ARK_CONTENT_DIR) + "/scenes/GamePlay.json");
  return nlohmann::json::parse(in);
}

const nlohmann::json* Named(const nlohmann::json& objects, const std::string& name) {
  for (const auto& object : objects)
    if (object.value("name", "") == name) return &object;
  return nullptr;
}

const nlohmann::json* ComponentOf(const nlohmann::json& object, const std::string& type) {
  if (!object.contains("components")) return nullptr;
  for (const auto& component : object["components"])
    if (component.value("type", "") == type) return &component;
  return nullptr;
}

// What completing `level` pays as the scene describes it: its reward once, and again at every
// stage break (the results panel credits it each time it opens).
int LevelPay(int level) {
  const nlohmann::json scene = GamePlayScene();
  const auto& rewards = ComponentOf(*Named(scene["objects"], "LevelManager"), "LevelManager")
                            ->at("fields")
                            .at("Reward");
  const nlohmann::json* node =
      Named(Named(scene["objects"], "Levels")->at("children"), "Level" + std::to_string(level));
  int openings = 1;
  for (const auto& objective : node->at("children"))
    if (const auto* statement = ComponentOf(objective, "ObjectiveStatment"))
      openings +=
          statement->value("fields", nlohmann::json::object()).value("IsShowCompleteLevel", false);
  return rewards.at(level - 1).get<int>() * openings;
}

int FreeRoamTasks() {
  const nlohmann::json scene = GamePlayScene();
  const nlohmann::json* free = Named(Named(scene["objects"], "Levels")->at("children"), "FreeRoam");
  const auto& fields = ComponentOf(*free, "LevelProperties")->at("fields");
  return static_cast<int>(fields.at("LevelObjective").size());
}

class AutopilotGameplayTest : public testing::TestWithParam<GameplayCase> {
 protected:
  Outcome Run(const std::vector<std::string>& args) { return RunGame(dir_, args); }
  // Opens the run's preference store for `read`.
  template <typename F>
  void WithStore(F&& read) {
    SqliteStore store(data_dir_);
    PlayerPrefs::Install(&store);
    read();
    PlayerPrefs::Install(nullptr);
  }

  TempDir dir_;
  std::string data_dir_ = (dir_.path() / "data").string();
};

TEST_P(AutopilotGameplayTest, PlaysTheLevelToItsEndAndStoresWhatItEarned) {
  const GameplayCase& c = GetParam();
  const auto [environment, own_number] = Environment(c.level);
  // As a player who has played every earlier level in order: the level is the furthest
  // unlocked one of its environment.
  WithStore([&] {
    PrefsManager::SetCoinsValue(kWallet);
    if (!c.level) return;
    PrefsManager::SetLevelLocking(c.level);
    if (environment == 1) PrefsManager::SetSnowLevelLocking(own_number);
    if (environment == 2) PrefsManager::SetDesertLevelLocking(own_number);
  });
  std::vector<std::string> args = {"--headless",
                                   "--scene",
                                   "GamePlay",
                                   "--data-dir",
                                   data_dir_,
                                   "--vehicle",
                                   std::to_string(c.vehicle),
                                   "--seed",
                                   "7",
                                   "--timeout",
                                   "600"};
  const bool environment_end = c.level && EndsAnEnvironment(c.level);
  if (environment_end) {
    const std::string script = (dir_.path() / "end.script").string();
    std::ofstream(script) << EnvironmentEndScript(c.level);
    args.insert(args.end(), {"--script", script});
  } else {
    args.push_back("--autopilot");
  }
  if (c.level)
    args.insert(args.end(), {"--level", std::to_string(c.level)});
  else
    args.push_back("--free");
  const auto started = std::chrono::steady_clock::now();
  const Outcome run = Run(args);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
  RecordProperty("real_seconds", std::to_string(took.count()));

  const std::string& out = run.out;
  ASSERT_EQ(run.exit_code, 0) << run.err;
  if (!environment_end) {
    EXPECT_NE(out.find("autopilot: level complete after "), std::string::npos) << out;
  }
  WithStore([&] {
    if (c.level) {
      EXPECT_EQ(PrefsManager::GetCoinsValue(), kWallet + LevelPay(c.level));
      // The base counter follows the overall number in every environment; the snow and
      // desert counters move on inside their own environment, once however many stages.
      EXPECT_EQ(PrefsManager::GetLevelLocking(), c.level + 1);
      if (environment == 1) {
        EXPECT_EQ(PrefsManager::GetSnowLevelLocking(), own_number + 1);
      } else if (environment == 2) {
        EXPECT_EQ(PrefsManager::GetDesertLevelLocking(), own_number + 1);
      }
    } else {
      EXPECT_EQ(PrefsManager::GetCoinsValue(), kWallet + kFreeRoamPay * (FreeRoamTasks() - 1));
    }
  });
}

TEST_F(AutopilotGameplayTest, ScriptAutoplayPassesOnCompletionAndFailsWithWhereItGotStuck) {
  const std::string script = (dir_.path() / "play.script").string();
  std::ofstream(script) << "autoplay 120\nexpect-active HUD/Canvas/Complete true\n";
  const std::vector<std::string> level3 = {"--headless", "--scene",  "GamePlay",
                                           "--data-dir", data_dir_,  "--level",
                                           "3",          "--script", script};
  const Outcome completed = Run(level3);
  EXPECT_EQ(completed.exit_code, 0) << completed.err;

  std::ofstream(script) << "autoplay 2\n";
  const Outcome stuck = Run(level3);
  EXPECT_EQ(stuck.exit_code, 1);
  const std::string& err = stuck.err;
  EXPECT_NE(err.find("play.script:1: expected the level to be completed but found autopilot: "
                     "stuck after 2.0 s of game time in level 3, objective 1 of "),
            std::string::npos)
      << err;
}

INSTANTIATE_TEST_SUITE_P(Levels, AutopilotGameplayTest, testing::ValuesIn(AllLevels()),
                         [](const testing::TestParamInfo<GameplayCase>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace ark
