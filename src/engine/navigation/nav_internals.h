#pragma once
// The built Detour mesh of a world's navigation, for engine and kit code that steers agents on
// it (the pedestrian crowd).

#include "engine/navigation/nav_state.h"
#include "platform/navigation.h"

namespace ark {

struct NavigationInternals {
  /// The mesh, built first if it never was; nullptr when nothing walkable is in the world.
  static dtNavMesh* Mesh(Navigation& navigation) {
    if (!navigation.built()) navigation.Build();
    return navigation.state_->mesh.get();
  }
};

}  // namespace ark
