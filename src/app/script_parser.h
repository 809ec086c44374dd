#pragma once
// The text form of scenario scripts.
//
// One command per line; words are separated by spaces; a word in double quotes may hold
// spaces (write \" for a quote and \\ for a backslash inside it); '#' at the start of a word
// begins a comment to the end of the line; blank lines are ignored.
//
//   before-start ... start (set-pref lines only; first in the file)
//   load SCENE                     frames N                  wait SECONDS
//   wait-real SECONDS              wait-until CONDITION TIMEOUT
//   wait-until-wall CONDITION TIMEOUT  (frames in step with the wall clock: web answers)
//   quit                           autoplay [TIMEOUT]        autoplay-for SECONDS
//   press OBJECT_PATH              key-down KEY              hold KEY SECONDS
//   call OBJECT_PATH COMPONENT OPERATION [ARG]               place OBJECT_PATH X Y Z [YAW]
//   expect-CONDITION               expect-load-refused SCENE "TEXT"          log-mark
//   set-pref KEY int|float|text VALUE                        ad-simulation KEY VALUE
//   screenshot FILE                dump FILE
//
// CONDITION is one of the forms of script_condition_forms.h (active PATH, text PATH "TEXT",
// pref KEY OP VALUE, ...). ARG of `call` is an integer (5), a float (0.5), true or false, an
// object path after '@' (@Canvas/Menu), or else text; a quoted ARG is always text.

#include <string>
#include <string_view>
#include <vector>

#include "app/script.h"

namespace ark {

struct ScriptError {
  int line = 0;  // 0: about the whole file
  std::string message;
};

/// Parses every line; each malformed line adds an error and no command.
Script ParseScript(std::string_view text, std::string file, std::vector<ScriptError>& errors);
/// Reads and parses `file`; a file that cannot be read is one error at line 0.
Script LoadScript(const std::string& file, std::vector<ScriptError>& errors);
/// "script FILE:LINE: MESSAGE" (without ":LINE" for line 0).
std::string FormatScriptMessage(const std::string& file, int line, const std::string& message);

}  // namespace ark
