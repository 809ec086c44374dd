// Levels played from the briefing to the results with key holds alone, as a player at the
// keyboard would: the scripts are the ones the screenshot tool plays in a window.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_process.h"

namespace ark {
namespace {

struct HandPlay {
  const char* name;
  const char* script;  // in tools/screenshots
  std::vector<std::string> choice;
};

class PlayedByHand : public testing::TestWithParam<HandPlay> {};

TEST_P(PlayedByHand, KeyHoldsAloneReachTheResults) {
  TempDir dir;
  const std::string script =
      std::string(ARK_TEST_FIXTURES) + "/../../tools/screenshots/" + GetParam().script;
  std::vector<std::string> args = {
      "--headless", "--scene",   "GamePlay", "--data-dir", (dir.path() / "data").string(),
      "--dt",       "0.0166667", "--seed",   "1",          "--script",
      script};
  args.insert(args.end(), GetParam().choice.begin(), GetParam().choice.end());
  const Outcome run = RunGame(dir, args);
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
}

// The level alone is chosen: the vehicle is the one a fresh install gives.
INSTANTIATE_TEST_SUITE_P(
    Levels, PlayedByHand,
    testing::Values(HandPlay{"Level1DrivenInThePickup", "level1_by_hand.script", {"--level", "1"}},
                    HandPlay{"Level3OnFoot", "level3_on_foot.script", {"--level", "3"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ark
