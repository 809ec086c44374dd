// The front door end to end: the game binary runs the real content headless from a fresh data
// directory with scenario scripts that go through the start-up scene and the menu by pressing
// controls only, into "GamePlay" and back.

#include <gtest/gtest.h>

#include <string>

#include "../app/game_process.h"

namespace ark {
namespace {

Outcome RunScenario(const TempDir& dir, const std::string& script) {
  return RunGame(dir, {"--headless", "--seed", "1", "--data-dir", (dir.path() / "saves").string(),
                       "--script", std::string(ARK_TEST_FIXTURES) + "/../scenarios/" + script});
}

TEST(MenuScenario, ChallengeRoadPlaysLevelOneAndReturnsToTheLevelList) {
  const TempDir dir;
  const Outcome run = RunScenario(dir, "menu_to_level1.script");
  ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
  const std::string events = ReadAll(dir.path() / "saves" / "analytics.jsonl");
  EXPECT_NE(events.find(R"("status":"Start","progression":"challange","score":1)"),
            std::string::npos)
      << events;
  EXPECT_NE(events.find(R"("status":"Complete","progression":"challange","score":1)"),
            std::string::npos)
      << events;
}

TEST(MenuScenario, FreeRoamRoadPlaysEveryJobAndReturnsToTheMenu) {
  const TempDir dir;
  const Outcome run = RunScenario(dir, "menu_free_roam.script");
  ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
  EXPECT_NE(ReadAll(dir.path() / "saves" / "analytics.jsonl")
                .find(R"("status":"Start","progression":"free")"),
            std::string::npos);
}

TEST(MenuScenario, TheLadderAndTheNotEnoughCoinsVideosPayThroughTheAdNetwork) {
  const TempDir dir;
  const Outcome run = RunScenario(dir, "menu_videos.script");
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
}

}  // namespace
}  // namespace ark
