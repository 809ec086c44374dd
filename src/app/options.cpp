/*
 * Turns the command line into an Options value, or into an exit code when the run must not go on.
 * ParseCommandLine fills in defaults, has the Describe functions bind options to variables, then
 * lets CLI11 parse into them. Checks attached to the options reject bad values during that parse.
 * The log level and the preset values have no direct target in Options, so they go through local
 * variables and are converted once the parse has succeeded.
 */
#include "app/options.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <iostream>

#include "app/stored_value.h"
#include "engine/store/sqlite_store.h"

namespace ark {
namespace {

// An empty string tells CLI11 that the value is accepted; other text is the error it shows. The
// finite test is needed because infinity would pass the comparison with zero.
const CLI::Validator kPositiveFinite(
    [](std::string& text) -> std::string {
      double value = 0;
      if (!CLI::detail::lexical_cast(text, value) || !std::isfinite(value) || value <= 0)
        return "must be a number of seconds above 0, not " + text;
      return {};
    },
    "SECONDS>0");

// Parses the value only to test it; the result is dropped and ParseCommandLine parses the text
// again.
const CLI::Validator kPresetPref(
    [](std::string& text) -> std::string {
      std::string error;
      if (ParsePresetPref(text, error)) return {};
      return error;
    },
    "KEY=KIND:VALUE");

// CLI11 keeps references to prefs and o.pref_log, so both must outlive the parse.
void DescribeStoredValues(CLI::App& app, Options& o, std::vector<std::string>& prefs) {
  app.add_option("--pref", prefs,
                 "Store a value before the first scene, as KEY=int|float|text:VALUE (repeatable)")
      ->check(kPresetPref);
  app.add_option("--pref-log", o.pref_log,
                 "Append a line to FILE for every stored write once it is committed");
}

void DescribeLevelChoice(CLI::App& app, LevelChoice& choice) {
  // The level list is content: the gameplay scene refuses a number beyond it when it loads.
  auto* level =
      app.add_option("--level", choice.level, "Store challenge level N (from 1) as chosen")
          ->check(CLI::PositiveNumber);
  app.add_option("--vehicle", choice.vehicle, "Store vehicle number V as chosen")
      ->check(CLI::NonNegativeNumber);
  // Exclusion works both ways, so --free with --level is a parse error, while --vehicle goes with
  // either.
  app.add_flag("--free", choice.free_roam, "Store free roam as the chosen mode")->excludes(level);
}

void Describe(CLI::App& app, Options& o, std::string& log_level, std::vector<std::string>& prefs) {
  app.add_flag("--headless", o.headless, "Run without a window or audio device");
  app.add_option("--scene", o.scene, "First scene, by name or build index")->capture_default_str();
  app.add_option("--data-dir", o.data_dir, "Directory of the preference store")
      ->capture_default_str();
  // The command line wins over ARK_CONTENT_DIR, which wins over the value already in
  // o.content_dir.
  app.add_option("--content-dir", o.content_dir, "Directory of scenes, templates and config")
      ->envname("ARK_CONTENT_DIR")
      ->capture_default_str();
  app.add_option("--dt", o.frame_time,
                 "Fixed frame time in seconds (default: 1/60 headless, real time windowed)")
      ->check(kPositiveFinite);
  app.add_option("--seed", o.seed, "Seed of the random generator, to replay a run");
  auto* frames = app.add_option("--frames", o.frames, "Run this many frames, then exit")
                     ->check(CLI::NonNegativeNumber);
  auto* script = app.add_option("--script", o.script, "Run a scenario script, then exit")
                     ->check(CLI::ExistingFile)
                     ->excludes(frames);
  app.add_flag("--autopilot", o.autopilot,
               "Play the current level; headless, exit 0 when it is complete, 1 when it fails "
               "or times out")
      ->excludes(frames)
      ->excludes(script);
  app.add_option("--timeout", o.timeout,
                 "Game seconds an autopilot run may take (also the default of autoplay)")
      ->check(kPositiveFinite)
      ->capture_default_str();
  app.add_option("--log-level", log_level, "Lowest level of log lines shown")
      ->check(CLI::IsMember({"info", "error"}))
      ->capture_default_str();
  app.add_flag("--stats", o.stats, "Print frame count and timings at exit");
  app.add_option("--screenshot", o.screenshot, "Save an image of the last frame to FILE");
  app.add_option("--quality", o.quality, "Graphics quality level for this run")
      ->check(CLI::Range(0, 6));
  app.add_option("--width", o.width, "Window width in pixels")->check(CLI::Range(320, 7680));
  app.add_option("--height", o.height, "Window height in pixels")->check(CLI::Range(240, 4320));
  DescribeLevelChoice(app, o.choice);
  DescribeStoredValues(app, o, prefs);
}

}  // namespace

std::optional<int> ParseCommandLine(int argc, const char* const* argv, Options& options) {
  // Defaults must be in place before Describe runs, because capture_default_str copies the current
  // values into the help text.
  options.data_dir = SqliteStore::DefaultDirectory();
  options.content_dir = ARK_CONTENT_DIR;
  std::string log_level = "info";
  std::vector<std::string> prefs;
  CLI::App app("Ark Hauler: drive animals to their new homes.", "ark-hauler");
  Describe(app, options, log_level, prefs);
  // CallForHelp derives from ParseError, so it must be caught first, or asking for help would
  // return 2.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << "ark-hauler: " << e.what() << "\n\n" << app.help();
    return 2;
  }
  // The IsMember check lets only two words through, so whatever is not "error" is "info".
  options.log_level = log_level == "error" ? LogLevel::Error : LogLevel::Info;
  std::string ignored;  // each was checked while parsing
  for (const std::string& pref : prefs) options.prefs.push_back(*ParsePresetPref(pref, ignored));
  return std::nullopt;
}

}  // namespace ark
