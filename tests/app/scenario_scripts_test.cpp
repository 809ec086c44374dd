// The committed scenario scripts of tests/scripts (on the shipped content) and of fixture
// folders (on theirs), each run by the game binary headless with a fresh data directory: a
// script passes when the game exits 0.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "game_process.h"

namespace ark {
namespace {

struct ScenarioScript {
  std::string file;
  std::vector<std::string> options;
};

// Names the script in the test's description.
void PrintTo(const ScenarioScript& script, std::ostream* out) {
  *out << std::filesystem::path(script.file).filename().string();
}

const std::string kScriptsDir = ARK_TEST_SCRIPTS;
const std::string kResults = std::string(ARK_TEST_FIXTURES) + "/results";

const ScenarioScript kScripts[] = {
    {kScriptsDir + "/level1_placed.script",
     {"--scene", "GamePlay", "--level", "1", "--vehicle", "1"}},
    {kScriptsDir + "/ads_retry.script", {"--scene", "GamePlay", "--level", "1", "--vehicle", "1"}},
    {kScriptsDir + "/scene_refused.script", {"--scene", "MenuScene"}},
    {kScriptsDir + "/stored_before_start.script",
     {"--scene", "GamePlay", "--pref", "Mode=text:challange", "--pref", "CURRENT_LEVEL=int:2"}},
    {kResults + "/display_failed.script", {"--content-dir", kResults}},
};

class ScenarioScriptTest : public testing::TestWithParam<ScenarioScript> {};

TEST_P(ScenarioScriptTest, PassesEveryStep) {
  const TempDir dir;
  std::vector<std::string> args = {
      "--headless", "--seed",       "1", "--data-dir", (dir.path() / "saves").string(),
      "--script",   GetParam().file};
  args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
  const Outcome run = RunGame(dir, std::move(args));
  EXPECT_EQ(run.exit_code, 0) << run.err;
}

std::string ScriptName(const testing::TestParamInfo<ScenarioScript>& info) {
  return std::filesystem::path(info.param.file).stem().string();
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScenarioScriptTest, testing::ValuesIn(kScripts), ScriptName);

}  // namespace
}  // namespace ark
