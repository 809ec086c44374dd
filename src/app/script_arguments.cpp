/*
 * Converts single script words into typed values. Each reader stores its value and returns true,
 * or returns false with a message that quotes the word. Numbers go through ParseNumber, which must
 * consume the whole text, and the readers add their own ranges. The quoted flag counts only where
 * a bare word has a special meaning, in ReadCompareOp and IsKeyword.
 */
#include "app/script_arguments.h"

#include <array>

#include "app/parse_number.h"

namespace ark {
namespace {

using script::CompareOp;

struct OpName {
  std::string_view text;
  CompareOp op;
};

// Searched in both directions, from text to operator and back. Whole texts are compared, so "<"
// cannot match "<=" and the order of the entries is free.
constexpr std::array<OpName, 6> kOps = {{
    {"==", CompareOp::Equal},
    {"!=", CompareOp::NotEqual},
    {"<", CompareOp::Less},
    {"<=", CompareOp::LessEqual},
    {">", CompareOp::Greater},
    {">=", CompareOp::GreaterEqual},
}};

// The longest time a script may wait or hold: a week.
constexpr double kMaxScriptSeconds = 7 * 24 * 3600;

}  // namespace

// Both ends of the range are allowed: 0 and 604800 pass, while 604801 and "2s" do not.
bool ReadSeconds(const ScriptWord& word, double& seconds, std::string& error) {
  const auto value = ParseNumber<double>(word.text);
  if (value && *value >= 0 && *value <= kMaxScriptSeconds) {
    seconds = *value;
    return true;
  }
  error = "needs a number of seconds (0 to " + std::to_string(static_cast<int>(kMaxScriptSeconds)) +
          "), not '" + word.text + "'";
  return false;
}

bool ReadPositiveSeconds(const ScriptWord& word, const char* what, double& seconds,
                         std::string& error) {
  // ReadSeconds has already stored the value when 0 is refused below, so seconds holds 0 after
  // that failure.
  if (!ReadSeconds(word, seconds, error)) return false;
  if (seconds > 0) return true;
  error = std::string("needs ") + what + " above 0 seconds, not '" + word.text + "'";
  return false;
}

bool ReadKey(const ScriptWord& word, Key& key, std::string& error) {
  if (const auto found = KeyFromName(word.text)) {
    key = *found;
    return true;
  }
  error =
      "does not know the key '" + word.text + "' (keys are named like W, Space, LeftShift, Up, 1)";
  return false;
}

bool ReadBool(const ScriptWord& word, bool& value, std::string& error) {
  if (word.text == "true" || word.text == "false") {
    value = word.text == "true";
    return true;
  }
  error = "needs true or false, not '" + word.text + "'";
  return false;
}

bool ReadNumber(const ScriptWord& word, double& value, std::string& error) {
  if (const auto number = ParseNumber<double>(word.text)) {
    value = *number;
    return true;
  }
  error = "needs a finite number, not '" + word.text + "'";
  return false;
}

bool ReadTolerance(const ScriptWord& word, double& tolerance, std::string& error) {
  const auto value = ParseNumber<double>(word.text);
  if (value && *value >= 0) {
    tolerance = *value;
    return true;
  }
  error = "needs a tolerance of 0 or more, not '" + word.text + "'";
  return false;
}

// "2.0" is refused, because the integer parse stops at the point and leaves text over.
bool ReadCount(const ScriptWord& word, long long& count, std::string& error) {
  const auto value = ParseNumber<long long>(word.text);
  if (value && *value >= 0) {
    count = *value;
    return true;
  }
  error = "needs a whole number (0 or more), not '" + word.text + "'";
  return false;
}

bool ReadCompareOp(const ScriptWord& word, CompareOp& op, std::string& error) {
  for (const OpName& name : kOps) {
    if (!word.quoted && name.text == word.text) {
      op = name.op;
      return true;
    }
  }
  error = "needs a comparison (== != < <= > >=), not '" + word.text + "'";
  return false;
}

const char* CompareOpText(CompareOp op) {
  // data() can serve as a C string only because each text in kOps views a whole string literal.
  for (const OpName& name : kOps)
    if (name.op == op) return name.text.data();
  return "?";
}

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

bool IsKeyword(const ScriptWord& word, std::string_view keyword) {
  return !word.quoted && word.text == keyword;
}

}  // namespace ark
