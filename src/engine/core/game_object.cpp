#include "platform/game_object.h"

#include "platform/log.h"
#include "platform/world.h"

namespace ark {

GameObject::GameObject() : transform_(*this) {}
GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Error("Layer " + std::to_string(layer) + " of object '" + name_ +
               "' is outside 0..31; the layer stays " + std::to_string(layer_) + ".");
    return;
  }
  layer_ = layer;
}

void GameObject::SetTag(std::string tag) {
  world().Retag(*this, std::move(tag));
}

std::string GameObject::path() const {
  std::string joined = name_;
  for (const Transform* t = transform_.parent(); t; t = t->parent())
    joined = t->gameObject().name_ + "/" + joined;
  return joined;
}

bool GameObject::activeInHierarchy() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (!t->gameObject().active_self_ || t->gameObject().destroyed_) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (active_self_ == active) return;
  active_self_ = active;
  world().RefreshActivation(*this);
}

Component& GameObject::Attach(std::unique_ptr<Component> component) {
  Component& ref = *component;
  ref.owner_ = this;
  ref.transform_ = &transform_;
  ref.class_ = &ComponentClass::Of(ref);
  components_.push_back(std::move(component));
  world().OnComponentAttached(ref);
  return ref;
}

}  // namespace ark
