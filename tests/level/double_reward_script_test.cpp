// The double-reward video end to end: the game binary runs the results fixture headless with
// the simulated ad network and a scenario script that opens the complete panel, presses the
// video button and checks the stored wallet.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "../engine/temp_dir.h"

namespace ark {
namespace {

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(DoubleRewardScript, WatchedVideoCreditsTheLevelRewardASecondTime) {
  TempDir dir;
  const std::string fixtures = std::string(ARK_TEST_FIXTURES) + "/results";
  const std::filesystem::path log = dir.path() / "log.txt";
  const std::string command = std::string("'") + ARK_GAME_BINARY + "' --headless --seed 1" +
                              " --content-dir '" + fixtures + "' --data-dir '" +
                              (dir.path() / "saves").string() + "' --script '" + fixtures +
                              "/double_reward.script' >'" + log.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status)) << ReadAll(log);
  EXPECT_EQ(WEXITSTATUS(status), 0) << ReadAll(log);
}

}  // namespace
}  // namespace ark
