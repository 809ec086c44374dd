#pragma once
// Operations bound by name in scene files (a control's press, a rider's crash); apart from the
// registry, so that a component with such a field needs no more than this.

#include <string>
#include <variant>

#include "platform/handle.h"

namespace ark {

class GameObject;

enum class ArgKind { None, Bool, Int, Float, String, Object };
/// "no argument", "true or false", "a whole number", "a number", "a string", "an object
/// reference": for messages about what an operation takes.
const char* ArgKindName(ArgKind kind);
using OpArg = std::variant<std::monostate, bool, int, float, std::string, Handle<GameObject>>;

/// An operation bound by name to an object in a scene file, e.g. a control's press:
/// {"target": "<ref>", "op": "SetLevelValue", "arg": 5}, optionally with "component": "Type".
struct OperationBinding {
  Handle<GameObject> target;
  std::string component;  // type name; empty = the first component that has the operation
  std::string operation;
  OpArg arg;

  /// Calls the operation; false (with an error line) when the target is gone or has no such
  /// operation.
  bool Invoke() const;
};

}  // namespace ark
