#pragma once
// A scenario script, parsed: one command per line, in order. See script_parser.h for the
// text form and script_runner.h for what each command does.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/input.h"
#include "platform/log.h"
#include "platform/prefs.h"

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

using PrefValue = StoredValue;

/// == != < <= > >=
enum class CompareOp { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };

// --- Conditions: what an expectation checks and what wait-until waits for -------------------

/// The object is active in the hierarchy, or not.
struct ActiveIs {
  std::string path;
  bool active = true;
};
/// The text of the object's Text, as a whole, its start, a part of it or its length.
struct TextIs {
  enum class Form { Equals, Prefix, Contains, Length };
  std::string path;
  Form form = Form::Equals;
  bool negated = false;
  std::string text;                 // Equals, Prefix, Contains
  CompareOp op = CompareOp::Equal;  // Length
  long long length = 0;             // Length
};
/// A stored value compared with a value written in the script.
struct PrefIs {
  std::string key;
  CompareOp op = CompareOp::Equal;
  std::string expected;
};
/// The key holds no stored value.
struct PrefAbsent {
  std::string key;
};
/// A registered field of a component, read through the registry.
struct FieldIs {
  std::string path;
  std::string component;
  std::string field;
  std::string expected;  // as written; its form is checked against the field's kind
  std::optional<double> tolerance;
};
/// A parameter of the object's Animator: true or false, or a number.
struct AnimatorIs {
  std::string path;
  std::string parameter;
  std::string expected;
  std::optional<double> tolerance;
};
struct TimeScaleIs {
  double scale = 1;
};
/// The number of log lines containing `fragment`, since start-up or since the last log-mark,
/// optionally of one level only.
struct LogCount {
  std::string fragment;
  std::optional<LogLevel> level;
  bool since_mark = false;
  CompareOp op = CompareOp::GreaterEqual;
  long long count = 1;
};

using Condition =
    std::variant<ActiveIs, TextIs, PrefIs, PrefAbsent, FieldIs, AnimatorIs, TimeScaleIs, LogCount>;

// --- Commands ----------------------------------------------------------------------------------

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
/// Runs frames until the condition holds; fails after `timeout` s of scaled game time.
struct WaitUntil {
  Condition condition;
  double timeout;
};
/// Runs frames in step with the wall clock (each lasts its frame time for real) until the
/// condition holds; fails after `timeout` s. For what the game awaits from outside it, such as
/// a web answer, which fast frames do not bring sooner.
struct WaitUntilWall {
  Condition condition;
  double timeout;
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
/// Moves an object (its rigid body stopped and woken) as a jump, not a drive.
struct Place {
  std::string path;
  float x, y, z;
  std::optional<float> yaw;  // [Units: degrees] about the vertical axis
};
struct SetPref {
  std::string key;
  PrefValue value;
};
struct Expect {
  Condition condition;
};
struct ExpectLoadRefused {
  std::string scene;
  std::string fragment;
};
struct LogMark {};
/// One setting of the simulated ad network, already checked against its form and limits.
struct AdSimulationSet {
  std::string key;
  std::string value;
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

using Action = std::variant<Load, Frames, Wait, WaitReal, WaitUntil, WaitUntilWall, Press, Call,
                            KeyDown, Hold, Place, SetPref, Expect, ExpectLoadRefused, LogMark,
                            AdSimulationSet, Screenshot, Dump, Quit, Autoplay, AutoplayFor>;

}  // namespace script

struct ScriptCommand {
  int line = 0;
  script::Action action;
};

/// A stored value written before the first scene is created.
struct PresetPref {
  std::string key;
  StoredValue value;
};

struct Script {
  /// The file, as named on the command line; messages start with "script FILE:LINE:".
  std::string file;
  /// The set-pref lines of the before-start section.
  std::vector<PresetPref> before_start;
  std::vector<ScriptCommand> commands;
};

}  // namespace ark
