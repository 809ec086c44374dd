#pragma once
// What one run of the program was asked to do, as read from the command line.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/level_choice.h"
#include "app/script.h"
#include "platform/log.h"

namespace ark {

struct Options {
  bool headless = false;
  /// Scene name or build index of the first scene.
  std::string scene = "0";
  /// Where the preference store lives.
  std::string data_dir;
  /// Root of scenes, templates and config.toml.
  std::string content_dir;
  /// Fixed frame time. [Units: s] [Limit: > 0] Without it: 1/60 s headless, real time windowed.
  std::optional<float> frame_time;
  std::optional<std::uint64_t> seed;
  /// Frames to run before exiting; without it the run ends on a stop signal or script end.
  std::optional<long long> frames;
  std::string script;
  LogLevel log_level = LogLevel::Info;
  bool stats = false;
  std::string screenshot;
  /// Graphics quality level 0..6 for this run; without it the renderer's default stands.
  std::optional<int> quality;
  /// Window size. [Units: px]
  int width = 1280;
  int height = 720;
  /// Level, vehicle or free roam to store before the first scene opens.
  LevelChoice choice;
  /// Values to store before the first scene is created, after the level choice, in order
  /// (--pref, then the script's before-start section).
  std::vector<PresetPref> prefs;
  /// File that receives one line per stored write the store has committed; empty: none.
  std::string pref_log;
  /// Play the current level through the player's inputs (see app/autopilot.h).
  bool autopilot = false;
  /// Game time an autopilot run may take (pauses count), also the default of the script's
  /// `autoplay`. [Units: s] [Limit: > 0]
  double timeout = 300;
};

/// Reads the command line into `options`. Returns the exit code when the program must end at
/// once: 0 after printing help, 2 after printing what was wrong and the usage.
std::optional<int> ParseCommandLine(int argc, const char* const* argv, Options& options);

}  // namespace ark
