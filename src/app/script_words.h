#pragma once
// Splitting one line of a scenario script into words (see script_parser.h for the form).

#include <string>
#include <string_view>
#include <vector>

namespace ark {

struct ScriptWord {
  std::string text;
  bool quoted = false;
};

/// The words of `line` up to a comment; false with `error` set for an unterminated quote.
bool SplitScriptLine(std::string_view line, std::vector<ScriptWord>& words, std::string& error);

}  // namespace ark
