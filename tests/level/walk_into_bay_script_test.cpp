// The game binary plays a loading-bay level from a scenario: the cow is steered with held keys
// into the parked truck, and the level moves on to its driving objective.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "../engine/temp_dir.h"

namespace ark {
namespace {

std::string Quoted(const std::string& text) {
  return "'" + text + "'";
}

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(WalkIntoBayScriptTest, HeldKeysWalkTheCowIntoTheTruckAndTheObjectiveAdvances) {
  const TempDir dir;
  const std::string content = std::string(ARK_TEST_FIXTURES) + "/level";
  const std::filesystem::path log = dir.path() / "log.txt";
  // The user's data directory points into the temporary one, so no run touches real saves.
  const std::string command =
      "XDG_DATA_HOME=" + Quoted((dir.path() / "xdg").string()) + " " + Quoted(ARK_GAME_BINARY) +
      " --headless --dt 0.02 --seed 1" + " --content-dir " + Quoted(content) + " --data-dir " +
      Quoted((dir.path() / "saves").string()) + " --script " +
      Quoted(content + "/walk_into_bay.txt") + " >" + Quoted(log.string()) + " 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status)) << ReadAll(log);
  EXPECT_EQ(WEXITSTATUS(status), 0) << ReadAll(log);
  EXPECT_EQ(ReadAll(log).find("[error]"), std::string::npos) << ReadAll(log);
}

}  // namespace
}  // namespace ark
