/*
 * Evaluates one parsed condition against the game's world, its store or the captured log.
 * `CheckCondition` visits the variant and picks the `Check` overload for the type it holds, so a
 * new condition type needs an overload here before this compiles. Each overload reads the current
 * state and fills in both halves of the message along with the verdict. Whatever is missing on the
 * way, such as an object, a component or a parameter, makes the condition fail with a text naming
 * it.
 */
#include "app/script_conditions.h"

#include "app/game.h"
#include "app/parse_number.h"
#include "app/script_arguments.h"
#include "app/script_field.h"
#include "app/stored_value.h"
#include "platform/animation.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "platform/world.h"

namespace ark {
namespace {

using namespace script;

// The result never holds, whatever the condition asked for. A negated text condition therefore
// also fails when its object is missing.
ConditionCheck Missing(std::string expected) {
  return {false, std::move(expected), "none"};
}

// Characters, not bytes: UTF-8 continuation bytes are not counted.
long long CharacterCount(const std::string& text) {
  long long count = 0;
  for (const char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  return count;
}

ConditionCheck Check(const ActiveIs& c, const ConditionSources& s) {
  const GameObject* object = s.game.world().FindIncludingInactive(c.path);
  const char* wanted = c.active ? "active" : "inactive";
  // Starts out as the answer for a missing object, so `inactive PATH` fails for an object that
  // does not exist instead of passing.
  ConditionCheck check{false, c.path + " to be " + wanted, "no such object"};
  if (!object) return check;
  check.holds = object->activeInHierarchy() == c.active;
  check.found = std::string("it ") + (object->activeInHierarchy() ? "active" : "inactive");
  return check;
}

ConditionCheck Check(const TextIs& c, const ConditionSources& s) {
  const GameObject* object = s.game.world().FindIncludingInactive(c.path);
  if (!object) return Missing("an object at " + c.path);
  const Text* component = object->GetComponent<Text>();
  if (!component) return Missing("a Text on " + c.path);
  const std::string& text = component->text;
  const std::string no = c.negated ? "not " : "";
  ConditionCheck check{false, "", Quoted(text)};
  bool holds = false;
  switch (c.form) {
    case TextIs::Form::Equals:
      check.expected = c.path + " " + no + "to read " + Quoted(c.text);
      // Texts are compared byte for byte, so case and trailing spaces count.
      holds = text == c.text;
      break;
    case TextIs::Form::Prefix:
      check.expected = c.path + " " + no + "to start with " + Quoted(c.text);
      // Searching backwards from position 0 can match only at the very start, so the rest of a
      // long text is not scanned.
      holds = text.rfind(c.text, 0) == 0;
      break;
    case TextIs::Form::Contains:
      check.expected = c.path + " " + no + "to contain " + Quoted(c.text);
      holds = text.find(c.text) != std::string::npos;
      break;
    case TextIs::Form::Length: {
      const long long length = CharacterCount(text);
      check.expected = "the text of " + c.path + " " + no + "to be " + CompareOpText(c.op) + " " +
                       std::to_string(c.length) + " characters long";
      // Replaces the quoted text set above, so that the count can be held against the expected
      // length.
      check.found = std::to_string(length) + " characters (" + Quoted(text) + ")";
      holds = Compares(length, c.op, c.length);
      break;
    }
  }
  // Flips the result for a negated condition: a match with `not` gives true != true, which is
  // false. The forms above must therefore set `holds` as if `not` were absent.
  check.holds = holds != c.negated;
  return check;
}

ConditionCheck Check(const PrefIs& c, const ConditionSources& s) {
  const char* op = c.op == CompareOp::Equal ? "=" : CompareOpText(c.op);
  ConditionCheck check{false, c.key + " " + op + " " + c.expected, "no value"};
  const auto stored = ReadStoredValue(s.game.store(), c.key);
  // A key without a value fails with every operator, `!=` included. `no-pref` is the condition for
  // absence.
  if (!stored) return check;
  check.holds = StoredValueCompares(*stored, c.op, c.expected);
  check.found = DescribeStoredValue(*stored);
  return check;
}

ConditionCheck Check(const PrefAbsent& c, const ConditionSources& s) {
  const auto stored = ReadStoredValue(s.game.store(), c.key);
  return {!stored, "no value under " + c.key, stored ? DescribeStoredValue(*stored) : "none"};
}

std::string Within(std::optional<double> tolerance) {
  return tolerance ? " within " + NumberText(*tolerance) : "";
}

ConditionCheck Check(const FieldIs& c, const ConditionSources& s) {
  World& world = s.game.world();
  GameObject* object = world.FindIncludingInactive(c.path);
  if (!object) return Missing("an object at " + c.path);
  // The type comes from the registry before the object's components are searched, because the
  // search matches by type and the field is looked up in that same type. This also lets the
  // message tell an unknown type name from a component the object lacks.
  const TypeInfo* type = Registry::Instance().Find(c.component);
  if (!type) return Missing("a component type " + c.component);
  Component* component = FindRegisteredComponent(*object, *type);
  if (!component) return Missing("a " + c.component + " on " + c.path);
  const FieldInfo* field = type->FindField(c.field);
  if (!field) return Missing("a field " + c.field + " of " + c.component);
  const FieldReading reading = CompareField(*field, *component, c.expected, c.tolerance, world);
  return {reading.matches,
          c.path + " " + c.component + "." + c.field + " = " + c.expected + Within(c.tolerance),
          reading.found};
}

ConditionCheck Check(const AnimatorIs& c, const ConditionSources& s) {
  const GameObject* object = s.game.world().FindIncludingInactive(c.path);
  if (!object) return Missing("an object at " + c.path);
  const Animator* animator = object->GetComponent<Animator>();
  if (!animator) return Missing("an Animator on " + c.path);
  // Asked before the value is read, so that a misspelt name is reported as missing and not as a
  // wrong value.
  if (!animator->HasParameter(c.parameter))
    return Missing("a parameter " + c.parameter + " of the Animator on " + c.path);
  ConditionCheck check{
      false, c.path + " Animator " + c.parameter + " = " + c.expected + Within(c.tolerance), ""};
  // The spelling of the expected value decides how the parameter is read: `true` and `false` read
  // a bool, anything else a float. `BuildAnimator` has already refused other words, so the 0 below
  // is only a fallback.
  if (c.expected == "true" || c.expected == "false") {
    const bool value = animator->GetBool(c.parameter);
    check.holds = value == (c.expected == "true");
    check.found = value ? "true" : "false";
  } else {
    const double value = animator->GetFloat(c.parameter);
    check.holds = NumberMatches(value, ParseNumber<double>(c.expected).value_or(0), c.tolerance);
    check.found = NumberText(value);
  }
  return check;
}

ConditionCheck Check(const TimeScaleIs& c, const ConditionSources& s) {
  const double scale = s.game.world().time().timeScale();
  // The condition has no tolerance of its own, so the default rounding of `NumberMatches` applies.
  return {NumberMatches(scale, c.scale, std::nullopt), "time scale " + NumberText(c.scale),
          NumberText(scale)};
}

ConditionCheck Check(const LogCount& c, const ConditionSources& s) {
  const auto& lines = s.log.Lines();
  // Lines are counted from the start of the capture; the oldest may have been dropped.
  const std::size_t dropped = s.log.written() - lines.size();
  // Turns the mark, a count of lines ever written, into an index into the lines still kept. With
  // 1000 written and 800 kept, 200 were dropped: a mark of 950 gives index 750, and a mark of 150
  // gives 0 because its lines are gone. Testing for greater first keeps the unsigned subtraction
  // from wrapping, and `min` keeps the index within the list.
  const std::size_t first =
      c.since_mark ? std::min(s.log_mark > dropped ? s.log_mark - dropped : 0, lines.size()) : 0;
  long long count = 0;
  const std::string* example = nullptr;
  for (std::size_t i = first; i < lines.size(); ++i) {
    // Without a level, lines of every level count. The fragment may stand anywhere in the line,
    // and an empty one matches them all.
    if ((c.level && lines[i].level != *c.level) ||
        lines[i].text.find(c.fragment) == std::string::npos)
      continue;
    if (!example) example = &lines[i].text;
    ++count;
  }
  const std::string kind =
      !c.level ? "log line" : (*c.level == LogLevel::Error ? "error line" : "info line");
  const std::string containing = " containing " + Quoted(c.fragment);
  const std::string what = kind + containing;
  const std::string since = c.since_mark ? " since the log mark" : "";
  // This is the number of lines searched, whatever their level, and not the number that matched.
  const std::string among = std::to_string(lines.size() - first) + " lines" + since;
  ConditionCheck check{Compares(count, c.op, c.count), "", ""};
  // Plain wording for "at least one". `found` is written for the failing case, where the count can
  // only be 0, so it means nothing when `holds` is true.
  if (c.op == CompareOp::GreaterEqual && c.count == 1) {
    check.expected = (c.level ? "an " : "a ") + what + since;
    check.found = "none among " + among;
  } else if (c.op == CompareOp::Equal && c.count == 0) {
    check.expected = "no " + what + since;
    // When this fails at least one line matched, so `example` is set. The null test covers the
    // passing case.
    check.found = std::to_string(count) + ", the first " + (example ? Quoted(*example) : "");
  } else {
    // Any other count is spelled out, for example ">= 3 error lines containing ..." against "2
    // among 40 lines".
    check.expected = std::string(CompareOpText(c.op)) + " " + std::to_string(c.count) + " " + kind +
                     "s" + containing + since;
    check.found = std::to_string(count) + " among " + among;
  }
  return check;
}

}  // namespace

ConditionCheck CheckCondition(const Condition& condition, const ConditionSources& sources) {
  return std::visit([&](const auto& c) { return Check(c, sources); }, condition);
}

}  // namespace ark
