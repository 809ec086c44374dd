/*
 * Keeps one shared record per concrete component type, found by type_index and created on first
 * request. A record carries the type's hooks, its registry entry and remembered answers to
 * instance tests, which are numbered by keys handed out in order.
 */
#include "platform/component_class.h"

#include <memory>
#include <unordered_map>

#include "platform/component.h"
#include "platform/registry.h"

namespace ark {
namespace component_detail {
namespace {

std::vector<IsInstance>& KeyTests() {
  static std::vector<IsInstance> tests;
  return tests;
}

}  // namespace

std::size_t NewTypeKey(IsInstance is_instance) {
  KeyTests().push_back(is_instance);
  return KeyTests().size() - 1;
}

std::size_t TypeKeyCount() {
  return KeyTests().size();
}

IsInstance TypeKeyTest(std::size_t key) {
  return KeyTests()[key];
}

}  // namespace component_detail

ComponentClass::ComponentClass(std::size_t index, std::type_index type)
    : index_(index), type_index_(type) {}

ComponentClass& ComponentClass::Find(std::type_index type) {
  // Records sit behind unique_ptr, so pointers kept by components survive a rehash of the map.
  static std::unordered_map<std::type_index, std::unique_ptr<ComponentClass>> classes;
  auto it = classes.find(type);
  if (it == classes.end())
    it = classes
             .emplace(type,
                      std::unique_ptr<ComponentClass>(new ComponentClass(classes.size(), type)))
             .first;
  return *it->second;
}

const ComponentClass& ComponentClass::Of(const Component& component) {
  return Find(typeid(component));
}

void ComponentClass::DeclareHooks(std::type_index type, std::uint8_t hooks) {
  Find(type).hooks_ = hooks;
}

const TypeInfo* ComponentClass::type() const {
  // Only a successful lookup is cached; a type registered later is still found on the next call.
  if (!type_) type_ = Registry::Instance().Find(type_index_);
  return type_;
}

bool ComponentClass::Learn(std::size_t key, const Component& sample) const {
  // Grows to the current key count, so answers not yet learned read as kUnknown.
  if (is_.size() <= key) is_.resize(component_detail::TypeKeyCount(), kUnknown);
  const bool is = component_detail::TypeKeyTest(key)(sample);
  is_[key] = is ? kYes : kNo;
  return is;
}

}  // namespace ark
