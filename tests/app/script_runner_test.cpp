/*
 * Runs scripts against a live headless game and compares exit codes, failure texts and the state
 * left in the game. Run, from the fixture, turns text into commands, runs them with a new
 * ScriptRunner and keeps its failure text; the code is 0 for a script that passes and 1 for one
 * that fails. The component on the object Probe records what calls and keys did to it, so effects
 * are checked in C++ apart from the script's own expectations. Scripts run within one test share
 * its game, stored values and log. Some end with an expectation on a missing object, which fails
 * if the run gets that far.
 */
#include "app/script_runner.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "app/script_runner_fixture.h"
#include "platform/log.h"
#include "platform/world.h"

namespace ark {
namespace {

TEST_F(ScriptRunnerTest, EveryCommandActsOnTheScene) {
  const std::string dump = (data.path() / "state.json").string();
  // The last line would fail, as no object is called Nowhere, so a code of 0 shows that quit ended
  // the run. The order of the key steps matters: key-down runs one frame with Space pressed, and
  // frames 1 then gives the release a frame in which the probe can see it.
  const int code = Run(R"(# every step once
expect-text Canvas/Title "Ark Hauler"
expect-text Canvas/Hidden "behind the curtain"
expect-active Canvas/Hidden false
expect-active Canvas/Play true
press Canvas/Play
call Probe ScriptProbe SetLabel 42
call Probe ScriptProbe Follow @Canvas/Hidden
call Probe ScriptProbe Announce "hello there"
expect-log "probe says hello there"
key-down Space
frames 1
hold W 0.5
set-pref coins int 250
set-pref volume float 0.75
set-pref name text "Ann Lee"
expect-pref coins 250
expect-pref volume 0.75
expect-pref name "Ann Lee"
wait 0.5
wait-real 0.25
screenshot shot.png
dump )" + dump + R"(
quit
expect-active Nowhere true
)");
  ASSERT_EQ(code, 0) << failure;
  EXPECT_EQ(probe().presses, 1);
  EXPECT_EQ(probe().label, "42");  // a text operation gets the word as written
  // Canvas/Hidden is switched off, yet the @ argument resolves to it: an object passed to an
  // operation need not be active.
  EXPECT_EQ(probe().followed.get(), game->world().FindIncludingInactive("Canvas/Hidden"));
  EXPECT_EQ(probe().space_down_frames, 1);
  EXPECT_EQ(probe().space_up_frames, 1);  // seen by the frame after the key-down
  EXPECT_EQ(probe().w_held_frames, 30);   // 0.5 s at 1/60 s a frame
  // key-down 1 + frames 1 + hold 30 + wait 30 + wait-real 15
  EXPECT_EQ(game->world().time().frameCount(), 77);
  // Without a window, screenshot logs this line and the step still passes, so a script that takes
  // pictures can also run headless.
  EXPECT_TRUE(log.Contains("screenshots need a window; none taken"));

  std::ifstream in(dump);
  // Parsing throws on a missing or broken file, so the checks below work on a complete dump.
  const nlohmann::json state = nlohmann::json::parse(in);
  EXPECT_EQ(state["scene"]["name"], "Probe");
  // The dump comes after all the waiting, so its frame equals the final count. The steps for
  // presses, calls and stored values add no frames to it.
  EXPECT_EQ(state["frame"], 77);
  std::map<std::string, nlohmann::json> by_path;
  // The dump lists objects in an array, so they are indexed by path here to make the checks
  // independent of their order.
  for (const auto& object : state["objects"]) by_path[object["path"]] = object;
  EXPECT_EQ(by_path["Canvas/Title"]["texts"], nlohmann::json::array({"Ark Hauler"}));
  EXPECT_EQ(by_path["Canvas/Hidden"]["active"], false);
  EXPECT_EQ(by_path["Canvas/Hidden"]["components"], nlohmann::json::array({"Button", "Text"}));
  EXPECT_FALSE(by_path.contains("Canvas/Hidden/Note"));  // inside a switched-off subtree
  EXPECT_EQ(by_path["Probe"]["components"], nlohmann::json::array({"ScriptProbe"}));
  EXPECT_EQ(state["prefs"]["coins"], 250);
  // The value 0.75 has an exact binary form, so the stored float equals this double; 0.1 would
  // not.
  EXPECT_EQ(state["prefs"]["volume"], 0.75);
  EXPECT_EQ(state["prefs"]["name"], "Ann Lee");
}

TEST_F(ScriptRunnerTest, FirstFailedStepEndsTheRunWithItsLineAndWhatWasFound) {
  struct Case {
    const char* script;
    int line;
    const char* found;
  };
  // Several cases miss narrowly to pin down a rule. "Ark Hauler" has 10 characters, so > 10 fails;
  // speed is 1.5, which is 0.5 away from 2 and outside the tolerance of 0.25; and a stored int 5
  // does not match the word 5.0. Waits use the wording of the plain expectations and add their
  // time limit, as in "within 0.1 s".
  const Case cases[] = {
      {"expect-text Canvas/Title \"Ark\"", 1,
       "expected Canvas/Title to read \"Ark\" but found \"Ark Hauler\""},
      {"expect-text Canvas/Play \"x\"", 1, "expected a Text on Canvas/Play but found none"},
      {"expect-active Canvas/Hidden true", 1,
       "expected Canvas/Hidden to be active but found it inactive"},
      {"expect-active Canvas/Gone false", 1,
       "expected Canvas/Gone to be inactive but found no such object"},
      {"expect-pref coins 5", 1, "expected coins = 5 but found no value"},
      {"set-pref coins text 5\nexpect-pref coins 6", 2,
       "expected coins = 6 but found \"5\" (text)"},
      {"set-pref coins int 5\nexpect-pref coins 5.0", 2, "expected coins = 5.0 but found 5 (int)"},
      {"expect-log \"never said\"", 1,
       "expected a log line containing \"never said\" but found none"},
      {"press Canvas/Locked", 1,
       "expected Canvas/Locked to take a press but found it not interactable"},
      {"press Canvas/Hidden", 1, "expected Canvas/Hidden to take a press but found it inactive"},
      {"press Canvas/Title", 1, "expected a Button on Canvas/Title but found none"},
      {"press Canvas/Nothing", 1, "expected an object at Canvas/Nothing but found none"},
      {"call Probe ScriptProbe Pause fast", 1,
       "expected Pause of ScriptProbe to take a number but found \"fast\""},
      {"call Probe ScriptProbe Count 3", 1,
       "expected Count of ScriptProbe to take no argument but found \"3\""},
      {"call Probe ScriptProbe Fly", 1, "expected an operation Fly of ScriptProbe but found none"},
      {"call Probe Nothing Count", 1, "expected a component type Nothing but found none"},
      {"call Canvas ScriptProbe Count", 1, "expected a ScriptProbe on Canvas but found none"},
      {"call Probe ScriptProbe Follow @Nowhere", 1,
       "expected an object at Nowhere for the argument but found none"},
      {"load Atlantis", 1, "expected scene Atlantis to load but found: "},
      {"dump /nonexistent-dir/state.json", 1, "cannot write /nonexistent-dir/state.json"},
      // conditions, as expectations and as waits
      {"expect-inactive Canvas/Title", 1,
       "expected Canvas/Title to be inactive but found it active"},
      {"wait-until active Canvas/Hidden 0.1", 1,
       "expected Canvas/Hidden to be active within 0.1 s but found it inactive"},
      {"expect-text Canvas/Title not contains \"Hauler\"", 1,
       "expected Canvas/Title not to contain \"Hauler\" but found \"Ark Hauler\""},
      {"expect-text Canvas/Title prefix \"Hauler\"", 1,
       "expected Canvas/Title to start with \"Hauler\" but found \"Ark Hauler\""},
      {"expect-text Canvas/Title length > 10", 1,
       "expected the text of Canvas/Title to be > 10 characters long but found 10 characters "
       "(\"Ark Hauler\")"},
      {"wait-until text Canvas/Play \"x\" 1", 1,
       "expected a Text on Canvas/Play within 1 s but found none"},
      {"set-pref coins int 5\nexpect-pref coins > 5", 2, "expected coins > 5 but found 5 (int)"},
      {"set-pref coins int 5\nexpect-pref coins != 5", 2, "expected coins != 5 but found 5 (int)"},
      {"set-pref name text Ann\nexpect-pref name < 3", 2,
       "expected name < 3 but found \"Ann\" (text)"},
      {"wait-until pref coins >= 1 0.5", 1, "expected coins >= 1 within 0.5 s but found no value"},
      {"set-pref coins int 5\nexpect-no-pref coins", 2,
       "expected no value under coins but found 5 (int)"},
      {"expect-field Probe ScriptProbe speed 2", 1,
       "expected Probe ScriptProbe.speed = 2 but found 1.5"},
      {"expect-field Probe ScriptProbe speed 2 0.25", 1,
       "expected Probe ScriptProbe.speed = 2 within 0.25 but found 1.5"},
      {"expect-field Probe ScriptProbe armed true", 1,
       "expected Probe ScriptProbe.armed = true but found false"},
      {"expect-field Probe ScriptProbe label \"x\"", 1,
       "expected Probe ScriptProbe.label = x but found \"\""},
      {"expect-field Probe ScriptProbe followed @Canvas/Title", 1,
       "expected Probe ScriptProbe.followed = @Canvas/Title but found none"},
      {"expect-field Door Animator motion Rotation", 1,
       "expected Door Animator.motion = Rotation but found None"},
      {"expect-field Door Animator parameters Speed", 1, "found a list"},
      {"expect-field Probe ScriptProbe wings 2", 1,
       "expected a field wings of ScriptProbe but found none"},
      {"expect-field Probe Ghost speed 2", 1, "expected a component type Ghost but found none"},
      {"expect-field Door ScriptProbe speed 2", 1, "expected a ScriptProbe on Door but found none"},
      {"wait-until field Probe ScriptProbe presses 1 0.2", 1,
       "expected Probe ScriptProbe.presses = 1 within 0.2 s but found 0"},
      {"expect-animator Door Open true", 1, "expected Door Animator Open = true but found false"},
      {"expect-animator Door Speed 1", 1, "expected Door Animator Speed = 1 but found 0"},
      {"expect-animator Door Fly true", 1,
       "expected a parameter Fly of the Animator on Door but found none"},
      {"expect-animator Probe Open true", 1, "expected an Animator on Probe but found none"},
      {"expect-time-scale 0.5", 1, "expected time scale 0.5 but found 1"},
      {"call Probe ScriptProbe Announce hi\nexpect-log error \"probe says hi\"", 2,
       "expected an error line containing \"probe says hi\" but found none among "},
      {"log-mark\nexpect-log-since-mark \"probe says\"", 2,
       "expected a log line containing \"probe says\" since the log mark but found none among 0 "
       "lines since the log mark"},
      {"call Probe ScriptProbe Warn twice\nexpect-no-log \"probe warns\"", 2,
       "expected no log line containing \"probe warns\" but found "},
      {"expect-log-count info \"probe warns\" >= 2", 1,
       "expected >= 2 info lines containing \"probe warns\" but found 0 among "},
      {"expect-load-refused Atlantis \"the moon\"", 1,
       "expected the refusal of Atlantis to say \"the moon\" but found \""},
      {"place Nowhere 1 2 3", 1, "expected an object at Nowhere but found none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // The added last step fails as well, so the code alone would not prove the case. If the case's
    // own step passed, the failure would name the added line, and the checks below would catch
    // that.
    EXPECT_EQ(Run(std::string(c.script) + "\nexpect-active Nowhere true\n"), 1);
    const std::string where = "script probe.script:" + std::to_string(c.line) + ": ";
    // With a start of 0, rfind can match at the front of the string alone, so this tests that the
    // failure begins with the script name and the expected line.
    EXPECT_EQ(failure.rfind(where, 0), 0u) << failure;
    EXPECT_NE(failure.find(c.found), std::string::npos) << failure;
    // The cases share one game, so stored values must go before the next one: coins left at 5
    // would satisfy wait-until pref coins >= 1, which is expected to find no value.
    game->store().DeleteAll();
  }
  // The scene is kept through all cases, so this covers them together: the refused presses and the
  // call of Count with an argument it does not take must not have counted. The failed loads also
  // left the scene in place, or probe() would find no object.
  EXPECT_EQ(probe().presses, 0);
}

TEST_F(ScriptRunnerTest, LogMarkStillCountsFromItsLineWhenOlderLinesAreDropped) {
  log.SetLimit(2);  // keeps the last 2 to 4 lines
  // Warning one comes before the mark and two to five after it. Five warnings are more than the
  // four lines kept at most, so lines are dropped while the mark is in use.
  const std::string warnings =
      "call Probe ScriptProbe Warn one\nlog-mark\ncall Probe ScriptProbe Warn two\n"
      "call Probe ScriptProbe Warn three\ncall Probe ScriptProbe Warn four\n"
      "call Probe ScriptProbe Warn five\n";
  // A mark held as a plain index into the kept lines would no longer fit once older ones are gone,
  // and warning five could be missed although it is still there.
  EXPECT_EQ(Run(warnings + "expect-log-since-mark \"probe warns five\"\n"), 0) << failure;
  // Warning one is among the dropped lines, so this script finds nothing and fails.
  EXPECT_EQ(Run("expect-log-since-mark \"probe warns one\"\n"), 1);
}

TEST_F(ScriptRunnerTest, ExpectLoadRefusedFailsWhenTheSceneLoads) {
  // Menu is a scene the game can load, so the step fails on the successful load and the text x
  // plays no part.
  EXPECT_EQ(Run("expect-load-refused Menu \"x\"\n"), 1);
  EXPECT_EQ(failure,
            "script probe.script:1: expected scene Menu to be refused but found it loaded");
}

TEST_F(ScriptRunnerTest, LoadReplacesTheSceneAndQuitEndsTheScriptSuccessfully) {
  // The expectation after load is checked on the new scene. The code is 0 because quit skips the
  // last line, which would fail.
  EXPECT_EQ(Run("load Menu\nexpect-active Canvas/Play true\nquit\nexpect-active Nowhere true\n"), 0)
      << failure;
  EXPECT_EQ(game->world().scenes().activeSceneName(), "Menu");
  // The objects of the old scene are gone, so probe() must not be used after such a load: it
  // dereferences the result of this lookup.
  EXPECT_EQ(game->world().Find("Probe"), nullptr);
}

TEST_F(ScriptRunnerTest, GameQuitFailsTheNextStepThatNeedsFrames) {
  EXPECT_EQ(Run("call Probe ScriptProbe Quit\nexpect-active Canvas/Play true\nframes 1\n"), 1);
  EXPECT_EQ(failure, "script probe.script:3: the game quit before this step ended");
  // Neither the call nor the expectation advances the game, and frames 1 stops before its first
  // frame. This also shows that the count is 0 after the start, on which the total of 77 in the
  // first test relies.
  EXPECT_EQ(game->world().time().frameCount(), 0);
}

}  // namespace
}  // namespace ark
