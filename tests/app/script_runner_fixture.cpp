/*
 * Makes the probe's fields and operations known by name, so that scripts can read and call them,
 * and runs script text on a headless game. SetUp must have started the game before Run uses it. A
 * call of Run parses its text and makes a new runner, while game, scene and log carry over to the
 * next call.
 */
#include "app/script_runner_fixture.h"

#include <vector>

#include "app/script_parser.h"
#include "app/script_runner.h"
#include "platform/registry.h"

namespace ark {

ARK_REGISTER_COMPONENT(ScriptProbe, {
  t.Field("presses", &ScriptProbe::presses);
  t.Field("speed", &ScriptProbe::speed);
  t.Field("armed", &ScriptProbe::armed);
  t.Field("label", &ScriptProbe::label);
  t.Field("followed", &ScriptProbe::followed);
  t.Field("updates", &ScriptProbe::updates);
  t.Op("Count", &ScriptProbe::Count);
  t.Op("Arm", &ScriptProbe::Arm);
  t.Op("Warn", &ScriptProbe::Warn);
  t.Op("SetLabel", &ScriptProbe::SetLabel);
  t.Op("Follow", &ScriptProbe::Follow);
  t.Op("Pause", &ScriptProbe::Pause);
  t.Op("Announce", &ScriptProbe::Announce);
  t.Op("Quit", &ScriptProbe::Quit);
})

void ScriptRunnerTest::SetUp() {
  Options options;
  options.headless = true;
  options.scene = "Probe";
  options.data_dir = data.path().string();
  options.content_dir = std::string(ARK_TEST_FIXTURES) + "/app";
  options.seed = 7;
  game = std::make_unique<Game>(std::move(options));
  ASSERT_TRUE(game->Start());
}

int ScriptRunnerTest::Run(const std::string& text) {
  std::vector<ScriptError> errors;
  const Script script = ParseScript(text, "probe.script", errors);
  // The message is evaluated only when the check fails, so errors.front() is not reached on an
  // empty list.
  EXPECT_TRUE(errors.empty()) << errors.front().message;
  ScriptRunner runner(*game, log);
  const int code = runner.Run(script);
  failure = runner.failure();
  return code;
}

}  // namespace ark
