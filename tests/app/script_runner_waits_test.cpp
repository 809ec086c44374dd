/*
 * Plays short scripts against a running game and checks how the waiting commands spend time, which
 * may be game time, unscaled time or the wall clock, and what they report when they give up. In
 * the fixture tests Run plays a text and returns 0 or 1, and failure then holds the script name,
 * the line and the state that was found. Several Run calls in one test act on the same world, so
 * clocks and frame counts carry on from one to the next. The last test builds its own Game to play
 * a real level.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "app/script_parser.h"
#include "app/script_runner.h"
#include "app/script_runner_fixture.h"
#include "platform/log.h"
#include "platform/transform.h"
#include "platform/world.h"
#include "support/temp_dir.h"

namespace ark {
namespace {

TEST_F(ScriptRunnerTest, ScaledWaitStandsStillWhilePausedButRealWaitGoesOn) {
  const int code = Run("call Probe ScriptProbe Pause 0\nwait-real 1\nwait 0.1\n");
  EXPECT_EQ(code, 1);
  // rfind with position 0 can match only at the very start, so this is a starts-with test; the
  // length of the wait that follows is left open.
  EXPECT_EQ(failure.rfind("script probe.script:3: expected 0.1 s of game time to pass within ", 0),
            0u)
      << failure;
  EXPECT_NE(failure.find("but found 0 s passed (time scale 0)"), std::string::npos) << failure;
  // One second from wait-real, then 1200 frames at 60 a second before the paused wait gives up: 1
  // + 20 = 21 s.
  EXPECT_NEAR(game->world().time().unscaledTime(), 1.0 + 1200.0 / 60, 1e-3);
  EXPECT_EQ(game->world().time().time(), 0.0);
}

TEST_F(ScriptRunnerTest, WallClockWaitRunsFramesInStepWithRealTime) {
  const auto start = std::chrono::steady_clock::now();
  const int code = Run("wait-until-wall active Canvas/Hidden 0.25\n");
  const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(code, 1);
  EXPECT_EQ(failure,
            "script probe.script:1: expected Canvas/Hidden to be active within 0.25 s of "
            "wall-clock time but found it inactive");
  // Only a lower bound, since a busy machine may take longer, but the wait must not give up early.
  EXPECT_GE(wall.count(), 0.25);
  // Game time kept up with the wall clock, frame for frame, and no faster.
  EXPECT_NEAR(game->world().time().unscaledTime(), 0.25, 0.05);
}

TEST_F(ScriptRunnerTest, NewConditionsHoldOnTheSceneAndWaitUntilEndsAtTheFirstFrameTheyDo) {
  // The last number of the 1.6 0.2 line is a tolerance: the field holds 1.5, which is 0.1 away.
  // The final log count is 2 because it spans both sides of log-mark.
  const int code = Run(R"(expect-text Canvas/Title prefix "Ark"
expect-text Canvas/Title contains "Haul"
expect-text Canvas/Title not "Ark"
expect-text Canvas/Title length == 10
expect-field Probe ScriptProbe speed 1.5
expect-field Probe ScriptProbe speed 1.6 0.2
expect-field Probe ScriptProbe followed none
call Probe ScriptProbe Follow @Canvas/Hidden
expect-field Probe ScriptProbe followed @Canvas/Hidden
expect-field Door Animator motion None
expect-animator Door Open false
expect-animator Door Speed 0
expect-time-scale 1
set-pref coins int 250
expect-pref coins >= 250
expect-pref coins < 250.5
expect-pref coins != 7
expect-no-pref gems
call Probe ScriptProbe Warn once
log-mark
expect-no-log "probe warns twice"
expect-log error "probe warns once"
expect-log-count "probe warns" == 1
call Probe ScriptProbe Warn again
expect-log-since-mark error "probe warns again"
expect-log-count error "probe warns" == 2
wait-until field Probe ScriptProbe armed false 1
call Probe ScriptProbe Arm
wait-until field Probe ScriptProbe armed true 1
expect-load-refused Atlantis "Atlantis"
place Crate 4 1 -2 90
)");
  ASSERT_EQ(code, 0) << failure;
  EXPECT_EQ(game->world().time().frameCount(), 0);  // each wait held before its first frame
  EXPECT_EQ(game->world().scenes().activeSceneName(), "Probe");
  GameObject& crate = *game->world().Find("Crate");
  EXPECT_NEAR(crate.transform().position().x, 4, 1e-5);
  EXPECT_NEAR(crate.transform().eulerAngles().y, 90, 1e-3);
  // Carries on in the same world, so the crate falls from the height of 1 that place gave it.
  ASSERT_EQ(Run("frames 3\n"), 0);
  // Taken as a jump by the physics: a few steps of falling from the new place.
  EXPECT_NEAR(crate.transform().position().x, 4, 1e-4);
  EXPECT_GT(crate.transform().position().y, 0.9);
  EXPECT_LT(crate.transform().position().y, 1.0);
}

TEST_F(ScriptRunnerTest, WaitUntilRunsFramesUntilTheConditionHoldsThenStops) {
  // At time scale 0 a limit of 0.1 s of game time would never run out, so a cap of 1200 frames
  // ends the wait instead.
  ASSERT_EQ(Run("call Probe ScriptProbe Pause 0\nwait-until active Canvas/Hidden 0.1\n"), 1);
  EXPECT_EQ(failure,
            "script probe.script:2: expected Canvas/Hidden to be active within 1200 frames (time "
            "scale 0) but found it inactive");
  ASSERT_EQ(Run("call Probe ScriptProbe Pause 0.5\nwait-until time-scale 1 2\n"), 1);
  EXPECT_EQ(failure, "script probe.script:2: expected time scale 1 within 2 s but found 0.5");
  // The paused run added no game time, so the clock holds just the 2 s limit. At scale 0.5 that
  // takes about 4 s of frames.
  EXPECT_NEAR(game->world().time().time(), 2, 1.0 / 60);
  const long long before = game->world().time().frameCount();
  // Relies on updates keeping step with frameCount, one for each frame. Stopping a frame late
  // would leave the count at before + 4.
  ASSERT_EQ(Run("call Probe ScriptProbe Pause 1\nwait-until field Probe ScriptProbe updates " +
                std::to_string(before + 3) + " 1\n"),
            0)
      << failure;
  EXPECT_EQ(game->world().time().frameCount(), before + 3);
}

TEST_F(ScriptRunnerTest, AutoplayForPlaysItsTimeThroughPausesAndPassesWithoutALevel) {
  ASSERT_EQ(Run("call Probe ScriptProbe Pause 0\nautoplay-for 0.5\n"), 0) << failure;
  // The half second is counted in unscaled time, as game time stands still; the margin is one and
  // a half frames.
  EXPECT_NEAR(game->world().time().unscaledTime(), 0.5, 1.5 / 60);
}

TEST(ScriptRunnerGameplay, AutoplayForStopsPartwayThroughALevelAndFailsOnlyWhenTheLevelFails) {
  // The directory and the log are declared before the game so that they outlive it: locals are
  // destroyed in reverse order.
  TempDir data;
  LogCapture log;
  Options options;
  options.headless = true;
  options.scene = "GamePlay";
  options.data_dir = data.path().string();
  options.content_dir = ARK_CONTENT_DIR;
  options.choice.level = 3;
  Game game(std::move(options));
  ASSERT_TRUE(game.Start());
  std::vector<ScriptError> errors;
  const Script script = ParseScript(
      "autoplay-for 3\nexpect-active HUD/Canvas/Complete false\n"
      "call HUD UiManagetObjective ShowFail\nwait-real 1\nautoplay-for 1\n",
      "level.script", errors);
  // The message is evaluated only when the assertion fails, so front() is not called on an empty
  // vector.
  ASSERT_TRUE(errors.empty()) << errors.front().message;
  ScriptRunner runner(game, log);
  EXPECT_EQ(runner.Run(script), 1);
  EXPECT_EQ(
      runner.failure().rfind(
          "script level.script:5: expected the level to go on for 1 s but found autopilot: ", 0),
      0u)
      << runner.failure();
}

}  // namespace
}  // namespace ark
