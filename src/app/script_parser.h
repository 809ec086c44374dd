#pragma once
// The text form of scenario scripts.
//
// One command per line; words are separated by spaces; a word in double quotes may hold
// spaces (write \" for a quote and \\ for a backslash inside it); '#' at the start of a word
// begins a comment to the end of the line; blank lines are ignored.
//
//   load SCENE                     frames N                  wait SECONDS
//   wait-real SECONDS              press OBJECT_PATH         key-down KEY
//   call OBJECT_PATH COMPONENT OPERATION [ARG]               hold KEY SECONDS
//   set-pref KEY int|float|text VALUE                        expect-pref KEY VALUE
//   expect-active OBJECT_PATH true|false                     expect-text OBJECT_PATH "TEXT"
//   expect-log "TEXT"              screenshot FILE           dump FILE
//   quit                           autoplay [TIMEOUT]        autoplay-for SECONDS
//
// ARG of `call` is an integer (5), a float (0.5), true or false, an object path after '@'
// (@Canvas/Menu), or else text; a quoted ARG is always text.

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
