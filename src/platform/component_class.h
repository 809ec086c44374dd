#pragma once
// What the engine knows of a component's concrete class, so that "is this component a T?" is an
// array lookup on a frame's path: each type asked about gets a small key on first use, and each
// concrete class remembers, per key, whether it is one (learned once from the first instance
// seen, then looked up).

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace ark {

class Component;
struct TypeInfo;

namespace component_detail {

using IsInstance = bool (*)(const Component&);
/// A new key for a type asked about; `is_instance` tells an instance of the type.
std::size_t NewTypeKey(IsInstance is_instance);
std::size_t TypeKeyCount();
IsInstance TypeKeyTest(std::size_t key);

template <class T>
bool IsInstanceOf(const Component& c) {
  if constexpr (std::is_base_of_v<T, Component>)
    return true;
  else
    return dynamic_cast<const T*>(&c) != nullptr;
}

}  // namespace component_detail

/// The key of type T (a component type or a base of some).
template <class T>
std::size_t TypeKey() {
  static const std::size_t key = component_detail::NewTypeKey(&component_detail::IsInstanceOf<T>);
  return key;
}

/// Per-frame hooks a class overrides; the world calls each only on the classes that have it.
enum ComponentHooks : std::uint8_t {
  kFixedUpdateHook = 1,
  kUpdateHook = 2,
  kLateUpdateHook = 4,
  kAllHooks = 7,
};

class ComponentClass {
 public:
  /// The class of `component`'s dynamic type, created the first time one is seen.
  static const ComponentClass& Of(const Component& component);
  /// Tells which per-frame hooks the class of `type` overrides (every hook until told).
  static void DeclareHooks(std::type_index type, std::uint8_t hooks);

  /// Dense index of the class, in the order classes were first seen.
  std::size_t index() const { return index_; }
  /// The registered type of the class; nullptr when it was never registered.
  const TypeInfo* type() const;
  std::uint8_t hooks() const { return hooks_; }

  /// Whether instances of this class are T; `sample` is one of them.
  template <class T>
  bool Is(const Component& sample) const {
    const std::size_t key = TypeKey<T>();
    if (key < is_.size() && is_[key] != kUnknown) return is_[key] == kYes;
    return Learn(key, sample);
  }
  /// Whether the answer for `key` is known without an instance to ask.
  bool Knows(std::size_t key) const { return key < is_.size() && is_[key] != kUnknown; }
  /// Like Is, for a key; `sample` (an instance) may be null when Knows(key).
  bool IsKey(std::size_t key, const Component* sample) const {
    if (Knows(key)) return is_[key] == kYes;
    return Learn(key, *sample);
  }

 private:
  static constexpr std::int8_t kUnknown = -1;
  static constexpr std::int8_t kNo = 0;
  static constexpr std::int8_t kYes = 1;

  ComponentClass(std::size_t index, std::type_index type);
  static ComponentClass& Find(std::type_index type);
  bool Learn(std::size_t key, const Component& sample) const;

  std::size_t index_;
  std::type_index type_index_;
  mutable const TypeInfo* type_ = nullptr;
  std::uint8_t hooks_ = kAllHooks;
  mutable std::vector<std::int8_t> is_;
};

}  // namespace ark
