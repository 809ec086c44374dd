/*
 * Checks JSON values against registered fields and converts them, reporting a misfit as a
 * FieldValueError. ReadFieldValue is the entry: it hands a single value, or each element of a
 * list, to ReadElement, which picks a reader by the field's kind. Records call ReadFieldValue
 * again for their members, so lists and records nest to the depth the fields declare. References
 * are not looked up here; they keep their text and scope for the linking step.
 */
#include "engine/scene/scene_values.h"

#include <cfloat>
#include <climits>
#include <cmath>

#include "engine/scene/scene_error.h"

namespace ark {
namespace {

[[noreturn]] void Expected(const std::string& what, const JsonValue& got) {
  throw FieldValueError("expected " + what + ", got " + DescribeJsonKind(got));
}

float ReadFloat(const JsonValue& value) {
  if (!value.is_number()) Expected("a number", value);
  const double number = value.AsNumber();
  // The range is checked before the cast, because converting a double that float cannot hold is
  // undefined. A value such as 1e39 is refused rather than turned into infinity.
  if (!std::isfinite(number) || std::abs(number) > FLT_MAX)
    throw FieldValueError("the number " + value.Dump() + " is too large");
  return static_cast<float>(number);
}

int ReadInt(const JsonValue& value) {
  if (!value.is_integer()) Expected("a whole number", value);
  std::int64_t number = 0;
  if (!value.AsInteger(INT_MIN, INT_MAX, number))
    throw FieldValueError("the number " + value.Dump() + " is too large");
  return static_cast<int>(number);
}

template <int N>
glm::vec<N, float> ReadVector(const JsonValue& value) {
  // Expected never returns, so the loop below can index all N elements without a further check.
  if (!value.is_array() || value.size() != N)
    Expected(Concat("an array of ", std::to_string(N), " numbers"), value);
  glm::vec<N, float> v;
  for (int i = 0; i < N; ++i) v[i] = ReadFloat(value[i]);
  return v;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

Color ReadHexColor(std::string_view text) {
  const FieldValueError bad("the colour \"" + std::string(text) +
                            "\" is not \"#rrggbb\" or \"#rrggbbaa\"");
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') throw bad;
  float channels[4] = {1, 1, 1, 1};
  // Each pair of digits fills one channel: i = 1, 3, 5, 7 gives i / 2 = 0, 1, 2, 3. "#ff8000"
  // becomes 255/255 = 1, 128/255 = about 0.5 and 0, and its alpha stays at the initial 1.
  for (std::size_t i = 1; i + 1 < text.size(); i += 2) {
    const int high = HexDigit(text[i]);
    const int low = HexDigit(text[i + 1]);
    if (high < 0 || low < 0) throw bad;
    channels[i / 2] = static_cast<float>(high * 16 + low) / 255.0f;
  }
  return {channels[0], channels[1], channels[2], channels[3]};
}

// Channels given as an array are taken as they are, with no limit to 0..1; a missing fourth one
// means opaque.
Color ReadColor(const JsonValue& value) {
  if (value.is_string()) return ReadHexColor(value.AsString());
  if (!value.is_array() || (value.size() != 3 && value.size() != 4))
    Expected("a colour [r, g, b, a] or \"#rrggbb[aa]\"", value);
  return {ReadFloat(value[0]), ReadFloat(value[1]), ReadFloat(value[2]),
          value.size() == 4 ? ReadFloat(value[3]) : 1.0f};
}

// An enum is stored as its position in `enum_names`, and a file may write either the exact name or
// that position. With three names the numbers 0 to 2 are accepted.
int ReadEnum(const FieldInfo& field, const JsonValue& value) {
  const auto& names = field.enum_names;
  if (value.is_string()) {
    for (std::size_t i = 0; i < names.size(); ++i)
      if (names[i] == value.AsString()) return static_cast<int>(i);
    std::string known;
    for (const auto& n : names) known += (known.empty() ? "" : ", ") + n;
    throw FieldValueError(value.Dump() + " is not one of " + known);
  }
  const int number = ReadInt(value);
  if (number < 0 || number >= static_cast<int>(names.size()))
    throw FieldValueError(Concat("the value ", std::to_string(number), " is outside 0..",
                                 std::to_string(static_cast<int>(names.size()) - 1)));
  return number;
}

// An empty string is refused, so empty text in the result stands for a written null; ReadBinding
// relies on this to detect a null target.
SceneRef ReadRef(const JsonValue& value, int scope) {
  if (value.is_null()) return {};
  if (!value.is_string() || value.AsString().empty())
    Expected("a reference (\"#id\" or a path of names) or null", value);
  return {-1, value.String(), scope};
}

SceneArg ReadArg(const JsonValue& value) {
  if (value.is_null()) return std::monostate{};
  if (value.is_bool()) return value.AsBool();
  // The whole-number test must come before the general one, or 3 would be read as a float. Text is
  // kept as a plain string even when it is meant as a reference, since the operation's kind is
  // known only at linking.
  if (value.is_integer()) return ReadInt(value);
  if (value.is_number()) return ReadFloat(value);
  if (value.is_string()) return value.String();
  Expected("an argument (true or false, a number, a string or a reference)", value);
}

// The key must be present, as the result of Find is dereferenced unchecked; ReadBinding tests for
// each key before it calls this.
std::string ReadName(const JsonValue& binding, const char* key) {
  const JsonValue& value = *binding.Find(key);
  if (!value.is_string())
    throw FieldValueError("the binding's \"" + std::string(key) + "\" is " +
                          DescribeJsonKind(value) + ", not a name");
  return value.String();
}

SceneBinding ReadBinding(const JsonValue& value, int scope) {
  if (!value.is_object()) Expected("an operation binding {\"target\": ..., \"op\": ...}", value);
  // Unknown keys are errors, so a misspelled "arg" or "component" is reported instead of being
  // silently ignored.
  for (const JsonValue& member : value)
    if (member.key() != "target" && member.key() != "op" && member.key() != "arg" &&
        member.key() != "component")
      throw FieldValueError("an operation binding has no key \"" + std::string(member.key()) +
                            "\" (target, op, arg, component)");
  const JsonValue* target = value.Find("target");
  if (!target || !value.Find("op"))
    throw FieldValueError("an operation binding needs a \"target\" and an \"op\"");
  SceneBinding binding;
  binding.target = ReadRef(*target, scope);
  // ReadRef accepts null because a plain reference field may be empty, but a binding has to act on
  // something.
  if (binding.target.text.empty()) throw FieldValueError("the binding's target is null");
  binding.operation = ReadName(value, "op");
  if (value.Find("component")) binding.component = ReadName(value, "component");
  if (const JsonValue* arg = value.Find("arg")) binding.arg = ReadArg(*arg);
  return binding;
}

// The result refers into `record.members`, and ReadFieldValue stores its address in the
// SceneField, so the field descriptions must outlive the values read with them.
const FieldInfo& FindMember(const FieldInfo& record, std::string_view name) {
  std::string known;
  for (const FieldInfo& member : record.members) {
    if (member.name == name) return member;
    known += (known.empty() ? "" : ", ") + member.name;
  }
  throw FieldValueError("the record has no member \"" + std::string(name) + "\" (" + known + ")");
}

// Members the file leaves out get no entry, so a reader of the record must not expect one for each
// declared member.
SceneRecord ReadRecord(const FieldInfo& field, const JsonValue& value, int scope) {
  if (!value.is_object()) Expected("a record {\"member\": value, ...}", value);
  SceneRecord record;
  for (const JsonValue& written : value) {
    const FieldInfo& member = FindMember(field, written.key());
    try {
      record.members.push_back(ReadFieldValue(member, written, scope));
    } catch (const FieldValueError& e) {
      // Each level puts its own step in front of the inner path. A bad member "speed" in element 2
      // of a list leaves here as ".speed", and ReadFieldValue makes it "[2].speed".
      throw FieldValueError(e.what(), "." + member.name + e.element());
    }
  }
  return record;
}

SceneValue ReadElement(const FieldInfo& field, const JsonValue& value, int scope) {
  switch (field.kind) {
    case FieldKind::Bool:
      if (!value.is_bool()) Expected("true or false", value);
      return value.AsBool();
    case FieldKind::Int:
      return ReadInt(value);
    case FieldKind::Float:
      return ReadFloat(value);
    case FieldKind::String:
      if (!value.is_string()) Expected("a string", value);
      return value.String();
    case FieldKind::Vec2:
      return ReadVector<2>(value);
    case FieldKind::Vec3:
      return ReadVector<3>(value);
    case FieldKind::Color:
      return ReadColor(value);
    case FieldKind::Enum:
      return ReadEnum(field, value);
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef:
      return ReadRef(value, scope);
    case FieldKind::Asset:
      if (!value.is_string()) Expected("an asset name", value);
      return value.String();
    case FieldKind::Binding:
      return ReadBinding(value, scope);
    case FieldKind::Record:
      return ReadRecord(field, value, scope);
  }
  // Reached only when `kind` holds none of the cases above; a new kind needs a case there before
  // files can use it.
  throw FieldValueError("the field has a kind the scene reader does not know");
}

}  // namespace

Vec3 ReadVec3(const JsonValue& value) {
  return ReadVector<3>(value);
}

SceneField ReadFieldValue(const FieldInfo& field, const JsonValue& value, int scope) {
  SceneField result{&field, {}};
  // A field that is not a list yields exactly one value; a list yields one per element, so an
  // empty array gives none.
  if (!field.list) {
    result.values.push_back(ReadElement(field, value, scope));
    return result;
  }
  if (!value.is_array()) Expected("an array", value);
  result.values.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    try {
      result.values.push_back(ReadElement(field, value[i], scope));
    } catch (const FieldValueError& e) {
      throw FieldValueError(e.what(), Concat("[", std::to_string(i), "]", e.element()));
    }
  }
  return result;
}

}  // namespace ark
