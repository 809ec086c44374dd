#pragma once
// Behaviour attached to a game object.
//
// Hooks, in the order the world calls them:
//   Awake        once, when the component is created on an object active in the hierarchy
//                (or when its object first becomes active);
//   OnEnable     each time it becomes active and enabled;
//   Start        once, before its first Update;
//   FixedUpdate  each fixed step, before the physics step;
//   OnTriggerEnter  after the physics step, once per begun trigger contact;
//   Update, then resumed timed sequences and delayed calls, then LateUpdate, each frame;
//   OnDisable    each time it stops being active and enabled;
//   OnDestroy    once, when it is removed at the end of a frame.

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "platform/component_class.h"
#include "platform/handle.h"
#include "platform/time.h"

namespace ark {

class Collider;
class GameObject;
class Input;
class Random;
class SceneManager;
class Transform;
struct TypeInfo;

class Component : public Object {
 public:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const { return *transform_; }

  bool enabled() const { return enabled_; }
  /// Enables or disables this component alone; OnEnable/OnDisable run before it returns.
  void SetEnabled(bool enabled);
  /// Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const { return live_; }
  /// Torn down, though its object may still hold it until the end of the frame.
  bool isDestroyed() const { return destroyed_; }

  /// The registered type of this component (for names of fields and operations); nullptr for
  /// a type that was never registered.
  const TypeInfo* type() const;
  std::string typeName() const;
  /// The concrete class as the engine tracks it; only for attached components.
  const ComponentClass& componentClass() const { return *class_; }

  /// Writes "<type> on '<object path>': <message>" to the log, so every component's diagnostic
  /// names what wrote it and where it sits in the scene.
  void LogError(std::string_view message) const;
  void LogInfo(std::string_view message) const;

  // Services of the world the component lives in.
  Time& time() const;
  Input& input() const;
  Random& random() const;
  SceneManager& scenes() const;

  /// Starts a timed sequence owned by this component; it runs to its first wait at once.
  void StartCoroutine(Task task);
  void StopAllCoroutines();

  /// Calls the registered operation `operation` of this component after `delay` seconds of
  /// scaled time. An unknown name is logged and nothing is scheduled.
  void Invoke(std::string_view operation, float delay);
  void CancelInvoke();
  void CancelInvoke(std::string_view operation);
  bool IsInvoking(std::string_view operation) const;

 private:
  friend class World;
  friend class GameObject;
  GameObject* owner_ = nullptr;
  Transform* transform_ = nullptr;  // the owner's, kept at hand for every frame's updates
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // OnEnable has run and OnDisable has not run since
  bool destroyed_ = false;
  bool held_ = false;                      // created while the world holds lifecycle hooks
  const ComponentClass* class_ = nullptr;  // set when attached
  std::uint64_t serial_ = 0;               // attach order in the world, for finding in order
  // Positions in the world's lists (kNotListed when not in one).
  static constexpr std::size_t kNotListed = static_cast<std::size_t>(-1);
  std::size_t class_index_ = kNotListed;       // its class's components
  std::size_t class_live_index_ = kNotListed;  // its class's live components
  std::size_t unstarted_index_ = kNotListed;   // live, waiting for Start
  std::size_t fixed_index_ = kNotListed;       // live, with a FixedUpdate
  std::size_t update_index_ = kNotListed;      // live, with an Update
  std::size_t late_index_ = kNotListed;        // live, with a LateUpdate
};

/// The per-frame hooks T overrides.
template <class T>
constexpr std::uint8_t OverriddenHooks() {
  using Inherited = void (Component::*)();
  return (std::is_same_v<decltype(&T::FixedUpdate), Inherited> ? 0 : kFixedUpdateHook) |
         (std::is_same_v<decltype(&T::Update), Inherited> ? 0 : kUpdateHook) |
         (std::is_same_v<decltype(&T::LateUpdate), Inherited> ? 0 : kLateUpdateHook);
}

/// Records T's hooks once; true, so that it can initialise a static.
template <class T>
bool DeclareComponentClass() {
  ComponentClass::DeclareHooks(typeid(T), OverriddenHooks<T>());
  return true;
}

}  // namespace ark
