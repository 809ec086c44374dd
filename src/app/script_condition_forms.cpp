/*
 * Turns the words after a condition's name into a `script::Condition`. The table `kForms` ties
 * each name to a usage text, a range of argument counts and a builder. A caller finds the form,
 * checks the number of words against that range and then calls `build`. The builders index their
 * words without looking at the size first, so that count check must come before them. The script
 * parser goes through this table for both `expect-NAME` and the waits.
 */
#include "app/script_condition_forms.h"

#include <array>

namespace ark {
namespace {

using namespace script;
using Words = ScriptWords;

// The state may be left out: `active /Door` wants it active, while `active /Door false` builds the
// same condition as `inactive /Door`.
bool BuildActive(const Words& a, Condition& condition, std::string& error) {
  ActiveIs active{a[0].text, true};
  if (a.size() == 2 && !ReadBool(a[1], active.active, error)) return false;
  condition = active;
  return true;
}

bool BuildInactive(const Words& a, Condition& condition, std::string&) {
  condition = ActiveIs{a[0].text, false};
  return true;
}

// After the path: [not] TEXT, [not] prefix|contains TEXT, or [not] length OP N.
bool BuildText(const Words& a, Condition& condition, std::string& error) {
  TextIs text;
  text.path = a[0].text;
  std::size_t i = 1;
  // `not` negates only if a word follows it. `text P not` has two words, so it compares with the
  // text "not"; `text P not prefix` negates and leaves one word, so it compares with the text
  // "prefix".
  if (a.size() > 2 && IsKeyword(a[i], "not")) {
    text.negated = true;
    ++i;
  }
  // The number of words left decides the form before the keyword does, so `text P length` still
  // means the literal text "length", while `text P length >= 3` leaves three words and compares
  // the length.
  const std::size_t rest = a.size() - i;
  if (rest == 3 && IsKeyword(a[i], "length")) {
    text.form = TextIs::Form::Length;
    if (!ReadCompareOp(a[i + 1], text.op, error) || !ReadCount(a[i + 2], text.length, error))
      return false;
  } else if (rest == 2 && (IsKeyword(a[i], "prefix") || IsKeyword(a[i], "contains"))) {
    text.form = a[i].text == "prefix" ? TextIs::Form::Prefix : TextIs::Form::Contains;
    text.text = a[i + 1].text;
  } else if (rest == 1) {
    text.text = a[i].text;
  } else {
    error =
        "needs TEXT, prefix TEXT, contains TEXT or length OP N after the path (each may "
        "follow not)";
    return false;
  }
  condition = std::move(text);
  return true;
}

bool BuildPref(const Words& a, Condition& condition, std::string& error) {
  // The value is the last word with or without an operator, and two words mean equality. The value
  // is kept as text.
  PrefIs pref{a[0].text, CompareOp::Equal, a.back().text};
  if (a.size() == 3) {
    double number = 0;
    if (!ReadCompareOp(a[1], pref.op, error)) return false;
    // Only `<`, `<=`, `>` and `>=` need a number. The parsed number is dropped: it is read here so
    // that a bad script fails while parsing and not in the middle of a run.
    const bool ordered = pref.op != CompareOp::Equal && pref.op != CompareOp::NotEqual;
    if (ordered && !ReadNumber(a[2], number, error)) return false;
  }
  condition = std::move(pref);
  return true;
}

bool BuildNoPref(const Words& a, Condition& condition, std::string&) {
  condition = PrefAbsent{a[0].text};
  return true;
}

bool BuildField(const Words& a, Condition& condition, std::string& error) {
  // The tolerance stays unset when not written, which differs from 0: the comparison then picks a
  // default to suit the kind of field.
  FieldIs field{a[0].text, a[1].text, a[2].text, a[3].text, std::nullopt};
  if (a.size() == 5) {
    double tolerance = 0;
    if (!ReadTolerance(a[4], tolerance, error)) return false;
    field.tolerance = tolerance;
  }
  condition = std::move(field);
  return true;
}

bool BuildAnimator(const Words& a, Condition& condition, std::string& error) {
  AnimatorIs animator{a[0].text, a[1].text, a[2].text, std::nullopt};
  double number = 0;
  bool flag = false;
  // Either reading may succeed, and both results are dropped because the condition keeps the text.
  // After a failed `ReadBool` the number can still be accepted, so callers must go by the return
  // value and not by whether `error` is empty.
  if (!ReadBool(a[2], flag, error) && !ReadNumber(a[2], number, error)) {
    error = "needs true, false or a number, not '" + a[2].text + "'";
    return false;
  }
  if (a.size() == 4) {
    double tolerance = 0;
    if (!ReadTolerance(a[3], tolerance, error)) return false;
    animator.tolerance = tolerance;
  }
  condition = std::move(animator);
  return true;
}

bool BuildTimeScale(const Words& a, Condition& condition, std::string& error) {
  TimeScaleIs scale;
  if (!ReadNumber(a[0], scale.scale, error)) return false;
  if (scale.scale < 0) {
    error = "needs a time scale of 0 or more, not '" + a[0].text + "'";
    return false;
  }
  condition = scale;
  return true;
}

// The level filter in front of a log condition's text, when there are words to spare; the
// index of the text.
bool ReadLogLevel(const Words& a, std::size_t words_after, LogCount& log, std::size_t& text,
                  std::string& error) {
  text = 0;
  // `words_after` is how many words must follow the text. `log-count error >= 2` has 3 words, 2 +
  // 1, so "error" is the text itself; `log-count error hit >= 2` has 4, so "error" is the level
  // and the text is at index 1.
  if (a.size() == words_after + 1) return true;
  if (IsKeyword(a[0], "error") || IsKeyword(a[0], "info")) {
    log.level = a[0].text == "error" ? LogLevel::Error : LogLevel::Info;
    text = 1;
    return true;
  }
  error = "needs the level error or info before the text, not '" + a[0].text + "'";
  return false;
}

// `log` arrives by value with the caller's operator, count and mark setting already in place; only
// the level and the fragment are filled in here.
bool BuildLogFragment(const Words& a, LogCount log, Condition& condition, std::string& error) {
  std::size_t text = 0;
  if (!ReadLogLevel(a, 0, log, text, error)) return false;
  log.fragment = a[text].text;
  condition = std::move(log);
  return true;
}

bool BuildLog(const Words& a, Condition& condition, std::string& error) {
  return BuildLogFragment(a, LogCount{}, condition, error);
}

bool BuildLogSinceMark(const Words& a, Condition& condition, std::string& error) {
  LogCount log;
  log.since_mark = true;
  return BuildLogFragment(a, log, condition, error);
}

bool BuildNoLog(const Words& a, Condition& condition, std::string& error) {
  LogCount log;
  log.op = CompareOp::Equal;
  log.count = 0;
  return BuildLogFragment(a, log, condition, error);
}

bool BuildLogCount(const Words& a, Condition& condition, std::string& error) {
  LogCount log;
  std::size_t text = 0;
  if (!ReadLogLevel(a, 2, log, text, error) || !ReadCompareOp(a[text + 1], log.op, error) ||
      !ReadCount(a[text + 2], log.count, error))
    return false;
  log.fragment = a[text].text;
  condition = std::move(log);
  return true;
}

// The argument limits are what keeps the builders' indexing in range, so change both together.
// Keep the array size equal to the number of rows: too small does not compile, too large adds a
// row with an empty name and a null builder.
constexpr std::array<ConditionForm, 12> kForms = {{
    {"active", "PATH [true|false]", 1, 2, BuildActive},
    {"inactive", "PATH", 1, 1, BuildInactive},
    {"text", "PATH [not] [prefix|contains] \"TEXT\" | PATH [not] length OP N", 2, 5, BuildText},
    {"pref", "KEY [OP] VALUE", 2, 3, BuildPref},
    {"no-pref", "KEY", 1, 1, BuildNoPref},
    {"field", "PATH COMPONENT FIELD VALUE [TOLERANCE]", 4, 5, BuildField},
    {"animator", "PATH PARAMETER VALUE [TOLERANCE]", 3, 4, BuildAnimator},
    {"time-scale", "VALUE", 1, 1, BuildTimeScale},
    {"log", "[error|info] \"TEXT\"", 1, 2, BuildLog},
    {"log-since-mark", "[error|info] \"TEXT\"", 1, 2, BuildLogSinceMark},
    {"no-log", "[error|info] \"TEXT\"", 1, 2, BuildNoLog},
    {"log-count", "[error|info] \"TEXT\" OP N", 3, 4, BuildLogCount},
}};

}  // namespace

// The result points into the constant table, so it stays valid for the whole run.
const ConditionForm* FindConditionForm(std::string_view name) {
  for (const ConditionForm& form : kForms)
    if (form.name == name) return &form;
  return nullptr;
}

std::vector<std::string_view> ConditionFormNames() {
  std::vector<std::string_view> names;
  for (const ConditionForm& form : kForms) names.push_back(form.name);
  return names;
}

std::string ConditionNames() {
  std::string names;
  for (const ConditionForm& form : kForms)
    names += (names.empty() ? "" : ", ") + std::string(form.name);
  return names;
}

}  // namespace ark
