/*
 * Describes component types by name, with their fields and operations, and calls operations by
 * name with a checked argument. Member lookups climb from a type to its registered base, so
 * inherited members are found. A binding resolves its target object, picks a component that has
 * the operation and hands over to the common call path, which checks the argument before calling.
 * A missing target, operation or fitting argument is logged and reported as false.
 */
#include "platform/registry.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/log.h"

namespace ark {

const TypeInfo* TypeInfo::base() const {
  // A base type of void marks the top of the chain; a base that is not registered also ends it
  // with null.
  return base_type == typeid(void) ? nullptr : Registry::Instance().Find(base_type);
}

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
  // Own fields are tried first, so one in a derived type hides a base field of the same name.
  for (const FieldInfo& f : fields)
    if (f.name == field) return &f;
  const TypeInfo* parent = base();
  return parent ? parent->FindField(field) : nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view operation) const {
  for (const OperationInfo& op : operations)
    if (op.name == operation) return &op;
  const TypeInfo* parent = base();
  return parent ? parent->FindOperation(operation) : nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
  // Types are compared by address, so both must be the registry's own entries, not copies.
  for (const TypeInfo* t = this; t; t = t->base())
    if (t == &other) return true;
  return false;
}

Registry& Registry::Instance() {
  static Registry registry;
  return registry;
}

const TypeInfo* Registry::Add(TypeInfo info) {
  if (const TypeInfo* existing = Find(info.name)) {
    Log::Error("Component type '" + info.name + "' is registered twice; the first stays.");
    return existing;
  }
  // Each entry has its own allocation, so pointers given out stay valid as the list grows.
  types_.push_back(std::make_unique<TypeInfo>(std::move(info)));
  return types_.back().get();
}

const TypeInfo* Registry::Find(std::string_view name) const {
  for (const auto& t : types_)
    if (t->name == name) return t.get();
  return nullptr;
}

const TypeInfo* Registry::Find(std::type_index type) const {
  for (const auto& t : types_)
    if (t->type == type) return t.get();
  return nullptr;
}

std::vector<const TypeInfo*> Registry::All() const {
  std::vector<const TypeInfo*> all;
  for (const auto& t : types_) all.push_back(t.get());
  return all;
}

const char* ArgKindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::None:
      return "no argument";
    case ArgKind::Bool:
      return "true or false";
    case ArgKind::Int:
      return "a whole number";
    case ArgKind::Float:
      return "a number";
    case ArgKind::String:
      return "a string";
    case ArgKind::Object:
      return "an object reference";
  }
  return "an unknown kind";
}

namespace {

bool ArgFits(ArgKind kind, const OpArg& arg) {
  switch (kind) {
    case ArgKind::None:
      return std::holds_alternative<std::monostate>(arg);
    case ArgKind::Bool:
      return std::holds_alternative<bool>(arg);
    case ArgKind::Int:
      return std::holds_alternative<int>(arg);
    case ArgKind::Float:
      return std::holds_alternative<float>(arg);
    case ArgKind::String:
      return std::holds_alternative<std::string>(arg);
    case ArgKind::Object:
      return std::holds_alternative<Handle<GameObject>>(arg);
  }
  return false;
}

/// Widens an integer argument for a float operation, the one conversion callers rely on.
OpArg Adapt(ArgKind kind, const OpArg& arg) {
  if (kind == ArgKind::Float && std::holds_alternative<int>(arg))
    return static_cast<float>(std::get<int>(arg));
  return arg;
}

}  // namespace

bool CallOperation(Component& component, std::string_view name, const OpArg& arg) {
  const TypeInfo* type = component.type();
  const OperationInfo* op = type ? type->FindOperation(name) : nullptr;
  const std::string where = "'" + std::string(name) + "' of " + component.typeName() +
                            " on object '" + component.gameObject().name() + "'";
  if (!op) {
    Log::Error("Operation " + where + " does not exist; nothing is called.");
    return false;
  }
  // Adapting comes before the check, so the integer 3 passes as 3.0 for a float operation, while
  // 3.0 for an integer operation is refused.
  const OpArg adapted = Adapt(op->arg, arg);
  if (!ArgFits(op->arg, adapted)) {
    Log::Error("Operation " + where +
               " was given an argument of the wrong kind; nothing is called.");
    return false;
  }
  op->call(component, adapted);
  return true;
}

bool OperationBinding::Invoke() const {
  GameObject* object = target.get();
  if (!object) {
    Log::Error(std::string("Bound operation '") + operation +
               "' has no target object (it is missing or was destroyed); nothing is called.");
    return false;
  }
  for (const auto& c : object->components()) {
    const TypeInfo* type = c->type();
    // An empty component name accepts the first component that has the operation; otherwise the
    // type name must match exactly, so a derived type does not answer to its base's name.
    if (!type || (!component.empty() && type->name != component)) continue;
    // The first match decides the result: if its argument is refused, later components are not
    // tried.
    if (type->FindOperation(operation)) return CallOperation(*c, operation, arg);
  }
  Log::Error("Object '" + object->name() + "' has no component " +
             (component.empty() ? std::string() : "'" + component + "' ") +
             std::string("with operation '") + operation + "'; nothing is called.");
  return false;
}

namespace registry_detail {
// Hands the task to the component, which moves it on to the scheduler.
void StartTask(Component& component, Task task) {
  component.StartCoroutine(std::move(task));
}
}  // namespace registry_detail

}  // namespace ark
