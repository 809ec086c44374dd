/*
 * Reads one field of a component through its type information and compares it with the text a
 * script expects. `CompareField` picks the C++ type from the field's kind and hands numbers,
 * enumerations and references to a helper for each. Those helpers return the verdict together with
 * the value found, so a mismatch can be reported. `NumberMatches` and `NumberText` are shared with
 * the condition checks, which keeps rounding and number format the same in both.
 */
#include "app/script_field.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "app/parse_number.h"
#include "platform/world.h"

namespace ark {
namespace {

FieldReading Numbers(const std::vector<double>& values, const std::string& expected,
                     std::optional<double> tolerance) {
  FieldReading reading;
  // Built before the expected text is parsed, so the early returns below still report the actual
  // value.
  for (std::size_t i = 0; i < values.size(); ++i)
    reading.found += (i ? "," : "") + NumberText(values[i]);
  std::vector<double> wanted;
  std::istringstream parts(expected);
  for (std::string part; std::getline(parts, part, ',');) {
    const auto number = ParseNumber<double>(part);
    if (!number) return reading;
    wanted.push_back(*number);
  }
  // Every part must be given: "1,2" does not match a `Vec3`, even if its x and y agree.
  if (wanted.size() != values.size()) return reading;
  reading.matches = true;
  for (std::size_t i = 0; i < values.size(); ++i)
    reading.matches = reading.matches && NumberMatches(values[i], wanted[i], tolerance);
  return reading;
}

std::string ObjectText(const GameObject* object) {
  return object ? "@" + object->path() : "none";
}

FieldReading Reference(const GameObject* object, const std::string& expected, World& world) {
  const GameObject* wanted = nullptr;
  // Tells `none` apart from a path that leads nowhere. Both leave `wanted` null, so without this
  // flag "@Missing" would match an empty reference.
  bool known = expected == "none";
  if (!known && expected.size() > 1 && expected[0] == '@') {
    wanted = world.FindIncludingInactive(expected.substr(1));
    known = wanted != nullptr;
  }
  return {known && wanted == object, ObjectText(object)};
}

FieldReading Enumeration(const FieldInfo& field, int value, const std::string& expected) {
  // A value outside the list of names is shown as its number. With the names Idle and Run, value 1
  // matches "Run" or "1", and value 5 matches only "5".
  const bool named = value >= 0 && static_cast<std::size_t>(value) < field.enum_names.size();
  const std::string name = named ? field.enum_names[value] : std::to_string(value);
  return {expected == name || ParseNumber<long long>(expected) == value, name};
}

}  // namespace

Component* FindRegisteredComponent(const GameObject& object, const TypeInfo& type) {
  for (const auto& component : object.components())
    if (const TypeInfo* own = component->type(); own && own->IsA(type)) return component.get();
  return nullptr;
}

bool NumberMatches(double value, double expected, std::optional<double> tolerance) {
  // The default grows with the expected value: 0.000001 up to 1, and 0.002 for 2000. The limit
  // itself still matches, and NaN never does.
  const double allowed = tolerance.value_or(1e-6 * std::max(1.0, std::abs(expected)));
  return std::abs(value - expected) <= allowed;
}

std::string NumberText(double value) {
  std::ostringstream text;
  // Seven significant digits hide the noise of a float widened to double: 0.1f prints as "0.1".
  text.precision(7);
  text << value;
  return text.str();
}

FieldReading CompareField(const FieldInfo& field, Component& component, const std::string& expected,
                          std::optional<double> tolerance, World& world) {
  if (field.list) return {false, "a list (expect-field reads single values)"};
  // The casts below trust `kind` to describe what is really stored at this address.
  const void* p = field.address(component);
  switch (field.kind) {
    case FieldKind::Bool: {
      const bool value = *static_cast<const bool*>(p);
      return {expected == (value ? "true" : "false"), value ? "true" : "false"};
    }
    case FieldKind::Int:
      // Whole numbers are exact unless the script allows more. The relative default would accept
      // 2000001 for 2000000.
      return Numbers({static_cast<double>(*static_cast<const int*>(p))}, expected,
                     tolerance.value_or(0));
    case FieldKind::Float:
      return Numbers({*static_cast<const float*>(p)}, expected, tolerance);
    case FieldKind::String: {
      const auto& value = *static_cast<const std::string*>(p);
      return {value == expected, "\"" + value + "\""};
    }
    case FieldKind::Vec2: {
      const auto& v = *static_cast<const Vec2*>(p);
      return Numbers({v.x, v.y}, expected, tolerance);
    }
    case FieldKind::Vec3: {
      const auto& v = *static_cast<const Vec3*>(p);
      return Numbers({v.x, v.y, v.z}, expected, tolerance);
    }
    case FieldKind::Color: {
      const auto& c = *static_cast<const Color*>(p);
      return Numbers({c.r, c.g, c.b, c.a}, expected, tolerance);
    }
    case FieldKind::Enum:
      return Enumeration(field, field.get_enum(p), expected);
    case FieldKind::ObjectRef:
      return Reference(static_cast<const Handle<GameObject>*>(p)->get(), expected, world);
    case FieldKind::ComponentRef: {
      const Component* target = field.get_component(p);
      // Only the owning object is compared, so a reference to another component on that object
      // matches as well.
      return Reference(target ? &target->gameObject() : nullptr, expected, world);
    }
    case FieldKind::Asset:
    case FieldKind::Binding:
    case FieldKind::Record:
      break;
  }
  return {false, "a field of a kind expect-field cannot read (an asset, a binding or a record)"};
}

}  // namespace ark
