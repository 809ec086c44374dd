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
  const Outcome run = RunFixtureScript(dir, "results", "double_reward.script");
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
}

}  // namespace
}  // namespace ark
