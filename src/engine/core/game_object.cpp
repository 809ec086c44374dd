/*
 * Owns an object's components and its transform, and searches the object tree by following
 * transform parents and children. Changes to activity, tags and attached components are passed on
 * to the world. Components marked destroyed can still be in the list, but the searches skip them.
 * Activity depends on the whole chain of parents, so it is worked out on request.
 */
#include "platform/game_object.h"

#include "platform/log.h"
#include "platform/transform.h"
#include "platform/world.h"

namespace ark {

GameObject::GameObject() {
  static_assert(sizeof(Transform) == kTransformSize, "kTransformSize must be sizeof(Transform)");
  static_assert(alignof(Transform) <= kTransformAlign, "kTransformAlign must fit a Transform");
  // The transform is built inside the object's own buffer, so the destructor must end its life by
  // hand.
  transform_ptr_ = new (transform_) Transform(*this);
}

GameObject::~GameObject() {
  components_.clear();  // components go before the transform they point at
  transform().~Transform();
}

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
  // Parent names are put in front one by one, giving for example 'Level/Door/Handle' for Handle.
  std::string joined = name_;
  for (const Transform* t = transform().parent(); t; t = t->parent())
    joined = t->gameObject().name_ + "/" + joined;
  return joined;
}

bool GameObject::activeInHierarchy() const {
  for (const Transform* t = &transform(); t; t = t->parent())
    if (!t->gameObject().active_self_ || t->gameObject().destroyed_) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (active_self_ == active) return;
  active_self_ = active;
  world().RefreshActivation(*this);
}

Component& GameObject::Attach(std::unique_ptr<Component> component) {
  // The reference is taken before the pointer is moved away, and owner, transform and class are
  // set before the world hears of the component.
  Component& ref = *component;
  ref.owner_ = this;
  ref.transform_ = &transform();
  ref.class_ = &ComponentClass::Of(ref);
  components_.push_back(std::move(component));
  world().OnComponentAttached(ref);
  return ref;
}

Component* GameObject::FindOwn(Test test) const {
  for (const auto& c : components_)
    if (!c->destroyed_ && test(*c)) return c.get();
  return nullptr;
}

Component* GameObject::FindInChildren(Test test, bool include_inactive) const {
  if (include_inactive || activeInHierarchy())
    if (Component* own = FindOwn(test)) return own;
  for (Transform* child : transform().children())
    if (Component* found = child->gameObject().FindInChildren(test, include_inactive)) return found;
  return nullptr;
}

void GameObject::CollectInChildren(Test test, bool include_inactive,
                                   std::vector<Component*>& found) const {
  // An inactive object makes its whole subtree inactive, so the walk can end here.
  if (!include_inactive && !activeInHierarchy()) return;
  for (const auto& c : components_)
    if (!c->destroyed_ && test(*c)) found.push_back(c.get());
  for (Transform* child : transform().children())
    child->gameObject().CollectInChildren(test, include_inactive, found);
}

Component* GameObject::FindInParent(Test test) const {
  // Starts at the object itself, so its own component wins over a parent's; activity is not
  // checked.
  for (const Transform* t = &transform(); t; t = t->parent())
    if (Component* found = t->gameObject().FindOwn(test)) return found;
  return nullptr;
}

}  // namespace ark
