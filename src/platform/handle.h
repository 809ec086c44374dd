#pragma once
// Identity of engine objects and handles that read empty once their target is destroyed.

#include <cstdint>

namespace ark {

class World;

/// Slot index plus generation: a destroyed object's id never matches a later object's.
struct ObjectId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0 is never issued: a default id names nothing
  bool operator==(const ObjectId&) const = default;
};

/// Base of everything a handle can point at (game objects and components).
class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  ObjectId id() const { return id_; }
  World& world() const { return *world_; }

 private:
  friend class World;
  World* world_ = nullptr;
  ObjectId id_;
};

/// Resolves an ObjectId through its world; defined by the engine.
Object* ResolveObject(World* world, ObjectId id);

/// A weak reference: `get()` is nullptr once the target has been destroyed.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* target) {
    if (target) {
      world_ = &target->world();
      id_ = target->id();
    }
  }
  Handle(T& target) : Handle(&target) {}
  template <class U>
  Handle(const Handle<U>& other) : Handle(static_cast<T*>(other.get())) {}

  T* get() const { return world_ ? static_cast<T*>(ResolveObject(world_, id_)) : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Handle& other) const { return get() == other.get(); }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  ObjectId id() const { return id_; }

 private:
  World* world_ = nullptr;
  ObjectId id_;
};

}  // namespace ark
