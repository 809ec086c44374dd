#pragma once
// Trigger contacts: the overlapping pairs of each step, compared with those of the step before,
// and OnTriggerEnter for the pairs that began.

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/physics.h"

namespace ark {

class TriggerContacts {
 public:
  /// The collider behind a Bullet object and, for a compound, the child index of a contact.
  using Resolve = std::function<Collider*(const btCollisionObject& object, int child)>;

  /// Reads this step's trigger overlaps from the dispatcher's manifolds and keeps the pairs
  /// that were not there in the step before.
  void Collect(btDispatcher& dispatcher, const Resolve& resolve);
  /// Runs OnTriggerEnter for the pairs that began in the last step. Components are looked up
  /// again before each call, so handlers may switch off or destroy anything.
  void Dispatch();
  /// Forgets the contacts of a collider that left the world, so that its return counts anew.
  void Forget(const Collider& collider);

 private:
  using Key = std::pair<std::uint64_t, std::uint64_t>;  // the two colliders' ids, lower first

  std::vector<Key> previous_;  // sorted
  std::vector<std::pair<Handle<Collider>, Handle<Collider>>> begun_;
};

}  // namespace ark
