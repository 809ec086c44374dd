#pragma once
// Reading a registered component field for a script's expectation and comparing it with the
// value written there. Numbers (and the parts of vectors and colours, written "x,y,z") match
// within a tolerance; texts, booleans and enumerations (by name or number) exactly; an object
// reference is written "@PATH" or none, a component reference by its object's path.

#include <optional>
#include <string>

#include "platform/registry.h"

namespace ark {

class World;

struct FieldReading {
  bool matches = false;
  /// The field's value as a script would write it, or why it cannot be compared.
  std::string found;
};

/// The component on `object` whose registered type is, or derives from, `type`.
Component* FindRegisteredComponent(const GameObject& object, const TypeInfo& type);

/// Without a tolerance: 0 for whole numbers, a float's rounding for the others.
FieldReading CompareField(const FieldInfo& field, Component& component, const std::string& expected,
                          std::optional<double> tolerance, World& world);

/// Whether `value` is within `tolerance` (or, without one, a float's rounding) of `expected`.
bool NumberMatches(double value, double expected, std::optional<double> tolerance);
/// The shortest text that reads back as `value` at float precision ("0.5", "1200").
std::string NumberText(double value);

}  // namespace ark
