#pragma once
// What a Navigation system holds: its world, the cache directory, the Detour mesh and the query
// object with its reusable buffers.

#include <string>
#include <vector>

#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_settings.h"
#include "platform/navigation.h"

namespace ark {

struct Navigation::State {
  explicit State(World& w) : world(w) {}

  World& world;
  std::string cacheDirectory;
  NavBuildSettings settings;
  bool built = false;
  NavBuildReport report;
  NavMeshPtr mesh;
  NavQueryPtr query;
  std::vector<dtPolyRef> polys;  // path corridor buffer
  std::vector<float> straight;   // corner buffer, x y z per corner
};

}  // namespace ark
