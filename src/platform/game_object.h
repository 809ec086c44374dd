#pragma once
// A node of the object tree: name, tag, layer, active flag, transform and components.

#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/component.h"

namespace ark {

class Transform;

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

  // The transform lives inside the object (see transform_), so these need only its declaration;
  // callers of its members include "platform/transform.h".
  Transform& transform() { return *transform_ptr_; }
  const Transform& transform() const { return *transform_ptr_; }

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
    return static_cast<T*>(FindInChildren(&IsA<T>, include_inactive));
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool include_inactive = false) const {
    std::vector<Component*> matches;
    CollectInChildren(&IsA<T>, include_inactive, matches);
    std::vector<T*> found;
    found.reserve(matches.size());
    for (Component* c : matches) found.push_back(static_cast<T*>(c));
    return found;
  }
  template <class T>
  T* GetComponentInParent() const {
    return static_cast<T*>(FindInParent(&IsA<T>));
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  /// Kept across scene loads (with its subtree); only meaningful for a root object.
  bool survivesSceneLoad() const { return survives_scene_load_; }

 private:
  friend class World;
  friend class Transform;
  using Test = bool (*)(const Component&);
  template <class T>
  static bool IsA(const Component& c) {
    return c.class_->Is<T>(c);
  }
  // The walks behind the templates above, out of line so that this header needs no Transform.
  Component* FindOwn(Test test) const;
  Component* FindInChildren(Test test, bool include_inactive) const;
  void CollectInChildren(Test test, bool include_inactive, std::vector<Component*>& found) const;
  Component* FindInParent(Test test) const;

  std::string name_;
  std::string tag_ = "Untagged";
  std::size_t tag_index_ = 0;  // position among the world's objects with this tag
  int layer_ = 0;
  bool active_self_ = true;
  bool destroyed_ = false;
  bool survives_scene_load_ = false;
  // The transform, constructed in place by the constructor: a member without its definition
  // here, so that changing transform.h does not rebuild every user of game objects.
  static constexpr std::size_t kTransformSize = 248;
  static constexpr std::size_t kTransformAlign = 8;
  alignas(kTransformAlign) std::byte transform_[kTransformSize];
  // What constructing it there returned: the way to the transform without std::launder, which
  // needs the complete type.
  Transform* transform_ptr_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace ark
