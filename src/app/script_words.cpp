/*
 * Cuts a script line into words in one pass from left to right, with the index shared between
 * SplitScriptLine and ReadQuoted.
 */
#include "app/script_words.h"

namespace ark {
namespace {

bool IsSpace(char c) {
  // Counting '\r' as a space keeps CRLF line ends out of the last word.
  return c == ' ' || c == '\t' || c == '\r';
}

// Reads a quoted word starting after its opening quote; false when the line ends first.
bool ReadQuoted(std::string_view line, std::size_t& i, std::string& text) {
  while (i < line.size()) {
    const char c = line[i++];
    if (c == '"') return true;
    // Other backslashes stay as they are: "a\b" keeps its backslash.
    if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
      text += line[i++];
    } else {
      text += c;
    }
  }
  return false;
}

}  // namespace

bool SplitScriptLine(std::string_view line, std::vector<ScriptWord>& words, std::string& error) {
  words.clear();
  std::size_t i = 0;
  while (i < line.size()) {
    if (IsSpace(line[i])) {
      ++i;
      continue;
    }
    // Reached only at the start of a word, so a#b stays whole.
    if (line[i] == '#') break;
    ScriptWord word;
    if (line[i] == '"') {
      word.quoted = true;
      ++i;
      if (!ReadQuoted(line, i, word.text)) {
        error = "the quote opened here is not closed";
        return false;
      }
    } else {
      while (i < line.size() && !IsSpace(line[i])) word.text += line[i++];
    }
    words.push_back(std::move(word));
  }
  return true;
}

}  // namespace ark
