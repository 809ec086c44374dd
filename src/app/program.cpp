#include "app/program.h"

#include <iostream>
#include <optional>

#include "app/autopilot.h"
#include "app/game.h"
#include "app/options.h"
#include "app/pref_log.h"
#include "app/script_parser.h"
#include "app/script_runner.h"
#include "app/stop_signal.h"
#include "engine/scene/scene_file.h"
#include "platform/log.h"

namespace ark {
namespace {

// Lines of the log a script's expect-log can look back on: far more than any step logs, and a
// bound on a run of hours.
constexpr std::size_t kKeptScriptLogLines = 20000;

// The script of --script, parsed whole before anything runs; nullopt after printing every
// malformed line.
std::optional<Script> ReadScript(const std::string& file) {
  std::vector<ScriptError> errors;
  Script script = LoadScript(file, errors);
  for (const ScriptError& error : errors)
    std::cerr << FormatScriptMessage(file, error.line, error.message) << '\n';
  if (!errors.empty()) return std::nullopt;
  return script;
}

// --autopilot: headless, the run ends with the outcome; in a window the game plays on after
// it (the player may take over or leave the results screen), and the outcome is kept for the
// exit code.
int RunAutopilot(Game& game) {
  Autopilot pilot(game.world(), game.options().timeout);
  game.SetAutopilot(&pilot);
  bool reported = false;
  while (game.stopReason() == Game::StopReason::None) {
    if (pilot.outcome() != AutopilotOutcome::Running && !reported) {
      (pilot.outcome() == AutopilotOutcome::Completed ? std::cout : std::cerr)
          << pilot.report() << std::endl;
      reported = true;
      if (!game.host().realTime()) break;
    }
    game.RunFrame();
  }
  game.SetAutopilot(nullptr);
  if (!reported) {
    pilot.Stop();
    std::cerr << pilot.report() << std::endl;
  }
  return ExitCodeOf(pilot.outcome());
}

int RunGame(Game& game, const std::optional<Script>& script, const LogCapture* log) {
  if (game.options().autopilot) return RunAutopilot(game);
  if (!script) {
    game.RunUntilStopped();
    return 0;
  }
  ScriptRunner runner(game, *log);
  const int code = runner.Run(*script);
  if (code != 0) std::cerr << runner.failure() << '\n';
  return code;
}

void Finish(Game& game) {
  const Options& options = game.options();
  if (!options.screenshot.empty()) game.host().SaveScreenshot(options.screenshot);
  if (options.stats)
    for (const std::string& line : game.StatsLines()) std::cout << line << '\n';
}

}  // namespace

int RunProgram(int argc, const char* const* argv) {
  Options options;
  if (const std::optional<int> exit_code = ParseCommandLine(argc, argv, options)) return *exit_code;
  Log::SetLevel(options.log_level);
  std::optional<Script> script;
  if (!options.script.empty() && !(script = ReadScript(options.script))) return 2;
  if (script)
    options.prefs.insert(options.prefs.end(), script->before_start.begin(),
                         script->before_start.end());
  PrefLog pref_log;  // outlives the game, whose teardown may still write
  std::string error;
  if (!options.pref_log.empty() && !pref_log.Open(options.pref_log, error)) {
    std::cerr << "ark-hauler: --pref-log: " << error << '\n';
    return 2;
  }

  // Scripts may expect any line logged from start-up on, so the capture comes first.
  std::optional<LogCapture> log;
  if (script) {
    log.emplace().SetPassThrough(true);
    log->SetLimit(kKeptScriptLogLines);
  }
  InstallStopSignals();
  SetSceneReadStopRequest(StopSignalReceived);
  const bool log_writes = !options.pref_log.empty();
  Game game(std::move(options));
  if (log_writes)
    game.SetStoreWriteListener([&pref_log](std::string_view key, const StoredValue& value) {
      pref_log.Write(key, value);
    });
  if (!game.Start()) return 1;
  const int code = RunGame(game, script, log ? &*log : nullptr);
  Finish(game);
  return code;
}

}  // namespace ark
