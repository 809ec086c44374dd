#pragma once
// A scenario script, parsed: one command per line, in order. See script_parser.h for the
// text form and script_runner.h for what each command does.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/input.h"

namespace ark {

namespace script {

/// The argument of `call`, as written: its form decides the kind. A quoted word is always text.
struct Argument {
  enum class Kind { None, Int, Float, Bool, Object, Text };
  Kind kind = Kind::None;
  int int_value = 0;
  float float_value = 0;
  bool bool_value = false;
  /// The word as written, without its quotes; for an object, '@' and the path.
  std::string text;
};

using PrefValue = std::variant<std::int32_t, float, std::string>;

struct Load {
  std::string scene;
};
struct Frames {
  long long count;
};
/// Scaled game time: stands still while the game is paused.
struct Wait {
  double seconds;
};
/// Unscaled time: goes on while the game is paused.
struct WaitReal {
  double seconds;
};
struct Press {
  std::string path;
};
struct Call {
  std::string path;
  std::string component;
  std::string operation;
  Argument argument;
};
struct KeyDown {
  Key key;
};
struct Hold {
  std::vector<Key> keys;  ///< held together, as "W+D" names them
  double seconds;
};
struct SetPref {
  std::string key;
  PrefValue value;
};
struct ExpectPref {
  std::string key;
  std::string expected;
};
struct ExpectActive {
  std::string path;
  bool active;
};
struct ExpectText {
  std::string path;
  std::string text;
};
struct ExpectLog {
  std::string fragment;
};
struct Screenshot {
  std::string file;
};
struct Dump {
  std::string file;
};
struct Quit {};
/// Plays the current level with the autopilot; without a timeout, --timeout's.
struct Autoplay {
  std::optional<double> timeout;
};
/// Plays the current level with the autopilot for a while, to stop partway through it.
struct AutoplayFor {
  double seconds;
};

using Action = std::variant<Load, Frames, Wait, WaitReal, Press, Call, KeyDown, Hold, SetPref,
                            ExpectPref, ExpectActive, ExpectText, ExpectLog, Screenshot, Dump, Quit,
                            Autoplay, AutoplayFor>;

}  // namespace script

struct ScriptCommand {
  int line = 0;
  script::Action action;
};

struct Script {
  /// The file, as named on the command line; messages start with "script FILE:LINE:".
  std::string file;
  std::vector<ScriptCommand> commands;
};

}  // namespace ark
