// The game binary plays a loading-bay level from a scenario: the cow is steered with held keys
// into the parked truck, and the level moves on to its driving objective.

#include <gtest/gtest.h>

#include <string>

#include "../app/game_process.h"

namespace ark {
namespace {

TEST(WalkIntoBayScriptTest, HeldKeysWalkTheCowIntoTheTruckAndTheObjectiveAdvances) {
  const TempDir dir;
  const std::string content = std::string(ARK_TEST_FIXTURES) + "/level";
  const Outcome run = RunGame(
      dir, {"--headless", "--dt", "0.02", "--seed", "1", "--content-dir", content, "--data-dir",
            (dir.path() / "saves").string(), "--script", content + "/walk_into_bay.txt"});
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  EXPECT_EQ((run.out + run.err).find("[error]"), std::string::npos) << run.out << run.err;
}

}  // namespace
}  // namespace ark
