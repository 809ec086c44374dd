// The front door end to end: the game binary runs the real content headless from a fresh data
// directory with scenario scripts that go through the start-up scene and the menu by pressing
// controls only, into "GamePlay" and back, and claim daily rewards on a world clock served
// from this machine.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "../app/game_process.h"
#include "support/local_http_server.h"

namespace ark {
namespace {

// The game in these runs never reaches out to the internet: its world clock is an address on
// this machine, refused unless a test serves it.
constexpr const char* kNoWorldClock = "http://127.0.0.1:1/now";

Outcome RunScenario(const TempDir& dir, const std::string& script,
                    const std::string& world_clock = kNoWorldClock) {
  setenv("ARK_WORLD_CLOCK_URL", world_clock.c_str(), 1);
  setenv("ARK_USE_WORLD_CLOCK_API", "true", 1);
  Outcome run =
      RunGame(dir, {"--headless", "--seed", "1", "--data-dir", (dir.path() / "saves").string(),
                    "--script", std::string(ARK_TEST_FIXTURES) + "/../scenarios/" + script});
  unsetenv("ARK_WORLD_CLOCK_URL");
  unsetenv("ARK_USE_WORLD_CLOCK_API");
  return run;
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

// The world clock served from this machine, for the runs of one test.
class ServedWorldClock {
 public:
  std::string Url() const { return server_.Url("/now"); }
  void Serve(const std::string& date_time) {
    server_.Answer("/now", R"({"currentDateTime":")" + date_time + R"("})");
  }

 private:
  LocalHttpServer server_;
};

TEST(MenuScenario, DailyRewardPaysDayOneTwiceWithTheVideoAndDayTwoThirtyHoursLater) {
  const TempDir dir;
  ServedWorldClock clock;
  clock.Serve("2026-03-01T09:30+01:00");
  const Outcome first = RunScenario(dir, "daily_reward_first_day.script", clock.Url());
  ASSERT_EQ(first.exit_code, 0) << first.out << first.err;
  clock.Serve("2026-03-02T15:30+01:00");
  const Outcome next = RunScenario(dir, "daily_reward_next_day.script", clock.Url());
  EXPECT_EQ(next.exit_code, 0) << next.out << next.err;
}

}  // namespace
}  // namespace ark
