/*
 * Gives components their logging, timing and shared services by forwarding to the world and its
 * scheduler. Refreshes, sequences and delayed calls are carried out there; what is settled here is
 * how a component names itself in messages.
 */
#include "platform/component.h"

#include "engine/core/scheduler.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/world.h"

namespace ark {

void Component::SetEnabled(bool enabled) {
  // An unchanged flag stops here, so the world is refreshed only on a real switch.
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  world().RefreshComponent(*this);
}

const TypeInfo* Component::type() const {
  // The class record is set when the component is attached; before that the registry is searched
  // by the dynamic type.
  return class_ ? class_->type() : Registry::Instance().Find(typeid(*this));
}

std::string Component::typeName() const {
  const TypeInfo* info = type();
  // A type that is not registered falls back to the language's own type name.
  return info ? info->name : std::string(typeid(*this).name());
}

static std::string Located(const Component& component, std::string_view message) {
  std::string line = component.typeName();
  line += " on '";
  line += component.gameObject().path();
  line += "': ";
  line += message;
  return line;
}

void Component::LogError(std::string_view message) const {
  Log::Error(Located(*this, message));
}
void Component::LogInfo(std::string_view message) const {
  Log::Info(Located(*this, message));
}

Time& Component::time() const {
  return world().time();
}
Input& Component::input() const {
  return world().input();
}
Random& Component::random() const {
  return world().random();
}
SceneManager& Component::scenes() const {
  return world().scenes();
}

void Component::StartCoroutine(Task task) {
  world().scheduler().Start(*this, std::move(task));
}
void Component::StopAllCoroutines() {
  world().scheduler().StopAll(*this);
}

void Component::Invoke(std::string_view operation, float delay) {
  world().scheduler().Invoke(*this, operation, delay);
}
void Component::CancelInvoke() {
  // No name is passed, so the scheduler's empty default cancels this component's calls whatever
  // their operation.
  world().scheduler().CancelInvoke(*this);
}
void Component::CancelInvoke(std::string_view operation) {
  world().scheduler().CancelInvoke(*this, operation);
}
bool Component::IsInvoking(std::string_view operation) const {
  return world().scheduler().IsInvoking(*this, operation);
}

}  // namespace ark
