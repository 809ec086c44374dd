#pragma once
// A node of the object tree: name, tag, layer, active flag, transform and components.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/component.h"
#include "platform/transform.h"

namespace ark {

class GameObject : public Object {
 public:
  GameObject();
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  /// The names from the scene root down to this object, joined by '/' ("Canvas/Pause").
  std::string path() const;
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag);
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  /// Physics layer, 0 to 31.
  int layer() const { return layer_; }
  void SetLayer(int layer);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return active_self_; }
  bool activeInHierarchy() const;
  /// Switches this object on or off; the enable and disable hooks of the whole subtree run
  /// before it returns.
  void SetActive(bool active);

  /// Adds a component; when the object is active in the hierarchy, its Awake and OnEnable run
  /// before this returns.
  template <class T>
  T& AddComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    static const bool declared = DeclareComponentClass<T>();
    (void)declared;
    auto component = std::make_unique<T>();
    T& ref = *component;
    Attach(std::move(component));
    return ref;
  }
  /// Adds a component created elsewhere (by the scene loader from a registered type).
  Component& Attach(std::unique_ptr<Component> component);

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (!c->destroyed_ && c->class_->Is<T>(*c)) return static_cast<T*>(c.get());
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_)
      if (!c->destroyed_ && c->class_->Is<T>(*c)) found.push_back(static_cast<T*>(c.get()));
    return found;
  }
  /// This object first, then its descendants depth-first; inactive ones only when asked.
  template <class T>
  T* GetComponentInChildren(bool include_inactive = false) const {
    if (include_inactive || activeInHierarchy())
      if (T* own = GetComponent<T>()) return own;
    for (Transform* child : transform_.children())
      if (T* found = child->gameObject().GetComponentInChildren<T>(include_inactive)) return found;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool include_inactive = false) const {
    std::vector<T*> found;
    CollectInChildren(found, include_inactive);
    return found;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
      if (T* found = t->gameObject().GetComponent<T>()) return found;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  /// Kept across scene loads (with its subtree); only meaningful for a root object.
  bool survivesSceneLoad() const { return survives_scene_load_; }

 private:
  friend class World;
  friend class Transform;
  template <class T>
  void CollectInChildren(std::vector<T*>& found, bool include_inactive) const {
    if (!include_inactive && !activeInHierarchy()) return;
    for (const auto& c : components_)
      if (!c->destroyed_ && c->class_->Is<T>(*c)) found.push_back(static_cast<T*>(c.get()));
    for (Transform* child : transform_.children())
      child->gameObject().CollectInChildren(found, include_inactive);
  }

  std::string name_;
  std::string tag_ = "Untagged";
  std::size_t tag_index_ = 0;  // position among the world's objects with this tag
  int layer_ = 0;
  bool active_self_ = true;
  bool destroyed_ = false;
  bool survives_scene_load_ = false;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace ark
