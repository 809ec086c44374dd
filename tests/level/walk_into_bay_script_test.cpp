// The game binary plays a loading-bay level from a scenario: the cow is steered with held keys
// into the parked truck, and the level moves on to its driving objective.

#include <gtest/gtest.h>

#include <string>

#include "../app/game_process.h"

namespace ark {
namespace {

TEST(WalkIntoBayScriptTest, HeldKeysWalkTheCowIntoTheTruckAndTheObjectiveAdvances) {
  const TempDir dir;
  const Outcome run = RunFixtureScript(dir, "level", "walk_into_bay.txt", {"--dt", "0.02"});
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  EXPECT_EQ((run.out + run.err).find("[error]"), std::string::npos) << run.out << run.err;
}

}  // namespace
}  // namespace ark
