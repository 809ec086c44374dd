#pragma once
// The world: every object of the open scenes, the frame loop and the services components use.
//
// One frame (Step):
//   1. input of this frame is already in `input()` (fed by the host);
//   2. fixed steps while the accumulated scaled time allows: FixedUpdate, then each system's
//      FixedStep (physics), then AfterFixedStep (trigger contacts);
//   3. Start (first time) and Update of every live component;
//   4. delayed calls and timed sequences whose wait is over;
//   5. LateUpdate;
//   6. systems render;
//   7. objects destroyed during the frame are removed, then systems finish the frame (a
//      pending scene load replaces the scene here).
// Destruction comes last so that every step above sees the same objects, and a scene load
// comes after it so that nothing of the old scene runs against the new one.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/scenes.h"
#include "platform/time.h"
#include "platform/world_system.h"

namespace ark {

class Scheduler;

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // Objects.
  /// A new active root object (or child of `parent`) with no components.
  GameObject& CreateObject(std::string name, Transform* parent = nullptr);
  /// Removes the object (with its subtree) or component at the end of this frame, or once
  /// `delay` seconds of scaled time have passed.
  void Destroy(Object& target, float delay = 0);
  /// Removes at once; for tearing down scenes, not for game code in the middle of a frame.
  void DestroyImmediate(GameObject& object);
  bool IsDestroyPending(const Object& target) const;
  Object* Resolve(ObjectId id) const;

  std::vector<GameObject*> roots() const;
  /// Active object with this name, or the object at a path of names "Root/Child/Leaf".
  GameObject* Find(std::string_view name_or_path) const;
  /// Like Find, but also inactive objects.
  GameObject* FindIncludingInactive(std::string_view name_or_path) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  /// Calls `visit(GameObject&)` for each active object with this tag, in no set order; for
  /// per-frame lookups that need no list of their own.
  template <class Visit>
  void ForEachWithTag(std::string_view tag, Visit&& visit) const {
    const auto bucket = tagged_.find(tag);
    if (bucket == tagged_.end()) return;
    for (GameObject* object : bucket->second)
      if (object->activeInHierarchy()) visit(*object);
  }
  /// The first T in attach order (scene file order for loaded scenes).
  template <class T>
  T* FindObjectOfType(bool include_inactive = false) const {
    Component* first = nullptr;
    ForEachAttached<T>(include_inactive, [&](Component& c) {
      if (!first || c.serial_ < first->serial_) first = &c;
    });
    return static_cast<T*>(first);
  }
  /// Every T in attach order; inactive objects' ones only when asked.
  template <class T>
  std::vector<T*> FindObjectsOfType(bool include_inactive = false) const {
    std::vector<Component*> found;
    ForEachAttached<T>(include_inactive, [&](Component& c) { found.push_back(&c); });
    SortByAttachOrder(found);
    std::vector<T*> typed;
    typed.reserve(found.size());
    for (Component* c : found) typed.push_back(static_cast<T*>(c));
    return typed;
  }
  /// Calls `visit(T&)` for every live (active and enabled) T: the systems' way to reach what
  /// they draw or play without walking the scene. Ones that go live during the visit are
  /// visited too.
  template <class T, class F>
  void ForEachLive(F&& visit) const {
    const std::size_t key = TypeKey<T>();
    const std::size_t count = ClassesOf(key).size();
    for (std::size_t k = 0; k < count; ++k) {
      const std::size_t index = key_classes_[key].classes[k];
      for (std::size_t i = 0; i < classes_[index].live.items.size(); ++i)
        if (Component* c = classes_[index].live.items[i]) visit(static_cast<T&>(*c));
    }
  }

  /// Increases whenever a component is attached, goes live, stops being live or is destroyed,
  /// and whenever an object is switched on or off, changes parent or tag: systems that mirror
  /// the scene (the interface's layout, what traffic keeps clear of and brakes for) tell from
  /// it that its shape changed.
  std::uint64_t componentsVersion() const { return components_version_; }

  /// While held, new objects and components wait for their Awake/OnEnable until the last
  /// hold is released; the scene loader holds it so that every field is set before any hook.
  void HoldLifecycle();
  void ReleaseLifecycle();

  // The frame.
  /// Runs one frame of `unscaled_dt` seconds.
  void Step(float unscaled_dt);
  /// True while inside Step.
  bool inFrame() const { return in_frame_; }

  // Services.
  Time& time() { return time_; }
  Input& input() { return input_; }
  Random& random() { return random_; }
  SceneManager& scenes();
  void SetSceneManager(SceneManager* scenes) { scenes_ = scenes; }
  Scheduler& scheduler() { return *scheduler_; }

  /// Adds a system; the world owns it.
  WorldSystem& AddSystem(std::unique_ptr<WorldSystem> system);
  template <class T>
  T* GetSystem() const {
    const std::size_t key = SystemKey<T>();
    if (key < system_cache_.size() && system_cache_[key].system)
      return static_cast<T*>(system_cache_[key].system);
    if (key < system_cache_.size() && system_cache_[key].searched == systems_.size())
      return nullptr;
    T* found = nullptr;
    for (const auto& s : systems_)
      if ((found = dynamic_cast<T*>(s.get()))) break;
    if (system_cache_.size() <= key) system_cache_.resize(key + 1);
    system_cache_[key] = {found, systems_.size()};
    return found;
  }

  /// Moves a root object into or out of the set kept across scene loads.
  void SetSurvivesSceneLoad(GameObject& object, bool survives);
  /// Destroys, at once, every root object not kept across scene loads.
  void ClearScene();
  /// Tells every system that a new scene is in place.
  void NotifySceneLoaded();

  // Engine internals used by GameObject, Component and the scheduler.
  void OnComponentAttached(Component& component);
  void RefreshActivation(GameObject& object);
  void RefreshComponent(Component& component);
  void OnParentChanged(GameObject& object, Transform* old_parent);
  void Retag(GameObject& object, std::string tag);

 private:
  struct Slot {
    Object* object = nullptr;
    std::unique_ptr<GameObject> owned;  // game objects are owned by their slot
    std::uint32_t generation = 0;
  };
  struct PendingDestroy {
    ObjectId id;
    double due_time;  // scaled time; 0 = this frame
  };

  // Components in the order they joined; one that leaves leaves a gap (null), closed at the
  // end of the frame so that loops by index over the list stay valid.
  struct GappedList {
    std::vector<Component*> items;
    bool gaps = false;
    void Add(Component& c, std::size_t Component::*index);
    void Remove(Component& c, std::size_t Component::*index);
    void Close(std::size_t Component::*index);
  };
  // The components of one concrete class in this world.
  struct ClassLists {
    const ComponentClass* type = nullptr;
    std::vector<Component*> attached;  // not destroyed; any order
    GappedList live;
  };
  // The classes present in this world that are a type asked about (by its key).
  struct KeyClasses {
    std::size_t scanned = 0;              // entries of present_ looked at
    std::vector<std::size_t> classes;     // class indices that are the type
    std::vector<std::size_t> unresolved;  // classes seen with no instance to ask
  };
  struct CachedSystem {
    WorldSystem* system = nullptr;
    std::size_t searched = 0;  // systems_ size when it was not found
  };

  template <class T, class F>
  void ForEachAttached(bool include_inactive, F&& visit) const {
    for (std::size_t index : ClassesOf(TypeKey<T>()))
      for (Component* c : classes_[index].attached)
        if (include_inactive || c->owner_->activeInHierarchy()) visit(*c);
  }
  template <class T>
  static std::size_t SystemKey() {
    static const std::size_t key = next_system_key_++;
    return key;
  }
  struct TagHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view tag) const {
      return std::hash<std::string_view>{}(tag);
    }
  };
  void AddToTag(GameObject& object);
  void RemoveFromTag(GameObject& object);
  const std::vector<std::size_t>& ClassesOf(std::size_t key) const;
  static void SortByAttachOrder(std::vector<Component*>& components);
  void AddToClass(Component& component);
  void RemoveFromClass(Component& component);

  void Register(Object& object);
  void Unregister(Object& object);
  void RunFixedSteps();
  void UpdateComponents();
  void LateUpdateComponents();
  void FixedUpdateComponents();
  void RemoveDestroyed();
  void DestroyNow(Object& target);
  void TeardownObject(GameObject& object);
  void TeardownComponent(Component& component);
  void SetLive(Component& component, bool live);
  void CloseGaps();
  GameObject* FindIn(std::string_view name_or_path, bool include_inactive) const;
  template <class F>
  void ForEachSystem(F&& call);
  template <class F>
  void VisitDepthFirst(bool include_inactive, F&& visit) const;

  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_slots_;
  std::vector<GameObject*> roots_;  // in creation order
  // Live components in the order they went live: those not started yet, and those with each
  // per-frame hook.
  GappedList unstarted_, fixed_, update_, late_;
  std::vector<ClassLists> classes_;                 // by ComponentClass::index()
  std::vector<std::size_t> present_;                // classes ever attached here, in that order
  mutable std::vector<KeyClasses> key_classes_;     // by TypeKey
  mutable std::vector<CachedSystem> system_cache_;  // by SystemKey
  inline static std::size_t next_system_key_ = 0;
  std::uint64_t next_serial_ = 0;
  std::uint64_t components_version_ = 0;
  // Objects by tag, in no order.
  std::unordered_map<std::string, std::vector<GameObject*>, TagHash, std::equal_to<>> tagged_;
  std::vector<PendingDestroy> pending_destroy_;
  std::vector<Handle<Component>> held_components_;
  int lifecycle_holds_ = 0;
  bool in_frame_ = false;

  Time time_;
  Input input_;
  Random random_;
  SceneManager* scenes_ = nullptr;
  std::unique_ptr<Scheduler> scheduler_;
  std::vector<std::unique_ptr<WorldSystem>> systems_;
};

}  // namespace ark
