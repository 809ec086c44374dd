// The game binary playing each level of the gameplay scene with --autopilot, headless, on a
// fresh data directory: it must exit 0 with the level's coins and unlocks stored.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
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

struct GameplayCase {
  std::string name;
  int level;  // 0: free roam
  int vehicle;
};

void PrintTo(const GameplayCase& c, std::ostream* out) {
  *out << c.name;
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
  WithStore([&] {
    PrefsManager::SetCoinsValue(kWallet);
    if (c.level) PrefsManager::SetLevelLocking(c.level);  // the furthest unlocked level
  });
  std::vector<std::string> args = {"--headless",
                                   "--scene",
                                   "GamePlay",
                                   "--data-dir",
                                   data_dir_,
                                   "--vehicle",
                                   std::to_string(c.vehicle),
                                   "--autopilot",
                                   "--seed",
                                   "7"};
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
  EXPECT_NE(out.find("autopilot: level complete after "), std::string::npos) << out;
  WithStore([&] {
    if (c.level) {
      EXPECT_EQ(PrefsManager::GetCoinsValue(), kWallet + LevelPay(c.level));
      EXPECT_EQ(PrefsManager::GetLevelLocking(), c.level + 1);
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

INSTANTIATE_TEST_SUITE_P(
    Levels, AutopilotGameplayTest,
    testing::Values(GameplayCase{"Level1", 1, 1}, GameplayCase{"Level2", 2, 0},
                    GameplayCase{"Level3", 3, 2}, GameplayCase{"Level4", 4, 3},
                    GameplayCase{"Level5", 5, 1},
                    // the sheep comes down beside the big truck's bed
                    GameplayCase{"Level5BigTruck", 5, 2}, GameplayCase{"FreeRoam", 0, 3},
                    // the showroom's newer vehicles, bay and rack alike
                    GameplayCase{"SnowTruck", 5, 6}, GameplayCase{"DesertBuggy", 2, 7},
                    GameplayCase{"FlatbedTruck", 3, 8}, GameplayCase{"FarmVan", 1, 9},
                    GameplayCase{"SnowCrawler", 5, 10}, GameplayCase{"DuneHauler", 2, 11},
                    GameplayCase{"RoyalCoach", 1, 12}),
    [](const testing::TestParamInfo<GameplayCase>& info) { return info.param.name; });

}  // namespace
}  // namespace ark
