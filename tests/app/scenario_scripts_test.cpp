// The committed scenario scripts of tests/scripts, each run by the game binary headless on the
// shipped content with a fresh data directory: a script passes when the game exits 0.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_process.h"

namespace ark {
namespace {

struct ScenarioScript {
  const char* file;
  std::vector<std::string> options;
};

const ScenarioScript kScripts[] = {
    {"level1_placed.script", {"--scene", "GamePlay", "--level", "1", "--vehicle", "1"}},
    {"ads_retry.script", {"--scene", "GamePlay", "--level", "1", "--vehicle", "1"}},
    {"scene_refused.script", {"--scene", "MenuScene"}},
    {"stored_before_start.script",
     {"--scene", "GamePlay", "--pref", "Mode=text:challange", "--pref", "CURRENT_LEVEL=int:2"}},
};

class ScenarioScriptTest : public testing::TestWithParam<ScenarioScript> {};

TEST_P(ScenarioScriptTest, PassesOnTheShippedGame) {
  const TempDir dir;
  std::vector<std::string> args = {"--headless", "--seed", "1", "--data-dir",
                                   (dir.path() / "saves").string(), "--script",
                                   std::string(ARK_TEST_SCRIPTS) + "/" + GetParam().file};
  args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
  const Outcome run = RunGame(dir, std::move(args));
  EXPECT_EQ(run.exit_code, 0) << run.err;
}

std::string ScriptName(const testing::TestParamInfo<ScenarioScript>& info) {
  const std::string file = info.param.file;
  return file.substr(0, file.find('.'));
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScenarioScriptTest, testing::ValuesIn(kScripts), ScriptName);

}  // namespace
}  // namespace ark
