// The double-reward video end to end: the game binary runs the results fixture headless with
// the simulated ad network and a scenario script that opens the complete panel, presses the
// video button and checks the stored wallet.

#include <gtest/gtest.h>

#include <string>

#include "../app/game_process.h"

namespace ark {
namespace {

TEST(DoubleRewardScript, WatchedVideoCreditsTheLevelRewardASecondTime) {
  const TempDir dir;
  const std::string fixtures = std::string(ARK_TEST_FIXTURES) + "/results";
  const Outcome run = RunGame(
      dir, {"--headless", "--seed", "1", "--content-dir", fixtures, "--data-dir",
            (dir.path() / "saves").string(), "--script", fixtures + "/double_reward.script"});
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
}

}  // namespace
}  // namespace ark
