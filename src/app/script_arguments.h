#pragma once
// Reading the arguments of script commands: each reader takes one word and either gives its
// value or sets `error` to what the word should have been (the caller adds the command).

#include <optional>
#include <string>
#include <vector>

#include "app/script.h"
#include "app/script_words.h"

namespace ark {

using ScriptWords = std::vector<ScriptWord>;

bool ReadSeconds(const ScriptWord& word, double& seconds, std::string& error);
/// Seconds above 0; `what` names the time in the message ("a timeout").
bool ReadPositiveSeconds(const ScriptWord& word, const char* what, double& seconds,
                         std::string& error);
bool ReadKey(const ScriptWord& word, Key& key, std::string& error);
bool ReadBool(const ScriptWord& word, bool& value, std::string& error);
bool ReadNumber(const ScriptWord& word, double& value, std::string& error);
/// A tolerance: a number of 0 or more.
bool ReadTolerance(const ScriptWord& word, double& tolerance, std::string& error);
bool ReadCount(const ScriptWord& word, long long& count, std::string& error);
/// One of == != < <= > >=.
bool ReadCompareOp(const ScriptWord& word, script::CompareOp& op, std::string& error);
/// "==", "<", ...
const char* CompareOpText(script::CompareOp op);
/// Whether `a op b` holds.
template <class T>
bool Compares(const T& a, script::CompareOp op, const T& b) {
  switch (op) {
    case script::CompareOp::Equal:
      return a == b;
    case script::CompareOp::NotEqual:
      return a != b;
    case script::CompareOp::Less:
      return a < b;
    case script::CompareOp::LessEqual:
      return a <= b;
    case script::CompareOp::Greater:
      return a > b;
    case script::CompareOp::GreaterEqual:
      return a >= b;
  }
  return false;
}

/// "\"TEXT\"", for messages.
std::string Quoted(const std::string& text);

/// The word as a keyword only when it is written bare (a quoted word is always text).
bool IsKeyword(const ScriptWord& word, std::string_view keyword);

}  // namespace ark
