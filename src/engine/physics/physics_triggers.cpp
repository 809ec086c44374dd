/*
 * Finds the collider pairs that began to overlap in a physics step and tells their components.
 * Collect runs right after the step and compares its sorted pairs with those of the step before;
 * new ones wait in `begun_` until Dispatch runs the handlers. Handles carry them across that gap,
 * since a collider may be destroyed in between.
 */
#include "engine/physics/physics_triggers.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <algorithm>

#include "platform/game_object.h"

namespace ark {
namespace {

std::uint64_t IdOf(const Collider& collider) {
  // Index in the high half, generation in the low: index 3, generation 2 gives 3 * 2^32 + 2. A
  // reused index with a new generation is thus a different id.
  return (std::uint64_t{collider.id().index} << 32) | collider.id().generation;
}

// The live components that hear of a contact of `collider`: those of its object and, when it
// sits below its rigid body's object, those of that object too.
std::vector<Handle<Component>> Receivers(const Collider& collider) {
  std::vector<Handle<Component>> receivers;
  for (const auto& c : collider.gameObject().components()) receivers.emplace_back(c.get());
  if (Rigidbody* body = collider.attachedRigidbody();
      body && &body->gameObject() != &collider.gameObject())
    for (const auto& c : body->gameObject().components()) receivers.emplace_back(c.get());
  return receivers;
}

void Deliver(const std::vector<Handle<Component>>& receivers, const Handle<Collider>& other) {
  for (const Handle<Component>& receiver : receivers) {
    Collider* o = other.get();
    // An earlier handler may have destroyed the other collider, which leaves nothing to report to
    // the rest.
    if (!o) return;
    if (Component* r = receiver.get(); r && r->isActiveAndEnabled()) r->OnTriggerEnter(*o);
  }
}

}  // namespace

void TriggerContacts::Collect(btDispatcher& dispatcher, const Resolve& resolve) {
  struct Contact {
    Key key;
    Collider* a;
    Collider* b;
  };
  std::vector<Contact> contacts;
  for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
    const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(m);
    const btCollisionObject& a = *manifold.getBody0();
    const btCollisionObject& b = *manifold.getBody1();
    // Two solid objects make an ordinary collision; at least one side must be without contact
    // response.
    if (a.hasContactResponse() && b.hasContactResponse()) continue;
    for (int p = 0; p < manifold.getNumContacts(); ++p) {
      const btManifoldPoint& point = manifold.getContactPoint(p);
      if (point.getDistance() > 0) continue;  // near, not yet overlapping
      Collider* ca = resolve(a, point.m_index0);
      Collider* cb = resolve(b, point.m_index1);
      if (!ca || !cb) continue;
      // Bullet may list a pair either way round; ordering by id gives it one key.
      if (IdOf(*cb) < IdOf(*ca)) std::swap(ca, cb);
      contacts.push_back({{IdOf(*ca), IdOf(*cb)}, ca, cb});
    }
  }
  std::sort(contacts.begin(), contacts.end(),
            [](const Contact& x, const Contact& y) { return x.key < y.key; });
  std::vector<Key> current;
  for (const Contact& contact : contacts) {
    // A pair can have several contact points. Sorting has put equal keys side by side, so
    // comparing with the last one kept is enough.
    if (!current.empty() && current.back() == contact.key) continue;
    current.push_back(contact.key);
    if (!std::binary_search(previous_.begin(), previous_.end(), contact.key))
      begun_.emplace_back(contact.a, contact.b);
  }
  // `current` was filled in sorted order, as the next step's binary search requires.
  previous_.swap(current);
}

void TriggerContacts::Dispatch() {
  std::vector<std::pair<Handle<Collider>, Handle<Collider>>> begun;
  // Handlers run on a local list, so nothing they cause can alter it during the loop.
  begun.swap(begun_);
  for (const auto& [first, second] : begun) {
    const Collider* a = first.get();
    const Collider* b = second.get();
    if (!a || !b || !a->isActiveAndEnabled() || !b->isActiveAndEnabled()) continue;
    // Both lists are taken before any handler runs, so a component added by one is not called for
    // this pair.
    const auto hear_of_b = Receivers(*a);
    const auto hear_of_a = Receivers(*b);
    Deliver(hear_of_b, second);
    Deliver(hear_of_a, first);
  }
}

void TriggerContacts::Forget(const Collider& collider) {
  const std::uint64_t id = IdOf(collider);
  // Erasing keeps the remaining keys in order, so `previous_` stays sorted.
  std::erase_if(previous_, [id](const Key& key) { return key.first == id || key.second == id; });
}

}  // namespace ark
