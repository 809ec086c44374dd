#pragma once
// Visits every component of one type on objects active in the hierarchy, parents before
// children, without building lists: the renderer and the mixer walk the scene every frame.

#include <vector>

#include "platform/game_object.h"
#include "platform/world.h"

namespace ark {

template <class T, class Visit>
void WalkActive(GameObject& object, Visit& visit) {
  if (!object.activeSelf()) return;
  for (const auto& c : object.components())
    if (auto* typed = dynamic_cast<T*>(c.get()); typed && typed->isActiveAndEnabled())
      visit(*typed);
  for (Transform* child : object.transform().children()) WalkActive<T>(child->gameObject(), visit);
}

/// Calls `visit(T&)` for every active and enabled T in the world.
template <class T, class Visit>
void ForEachActive(const World& world, Visit&& visit) {
  for (GameObject* root : world.roots()) WalkActive<T>(*root, visit);
}

}  // namespace ark
