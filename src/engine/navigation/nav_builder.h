#pragma once
// Builds a tiled navigation mesh from gathered inputs with Recast, one tile per task on all
// hardware threads, and assembles the tiles into a Detour mesh.

#include <string>
#include <vector>

#include "engine/navigation/nav_input.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_settings.h"

namespace ark {

struct NavBuildResult {
  NavMeshPtr mesh;                  ///< null when the inputs hold nothing walkable
  int tiles = 0;                    ///< tiles holding polygons
  std::vector<std::string> errors;  ///< tiles that could not be built (left out)
};

NavBuildResult BuildNavMesh(const NavInput& input, const NavBuildSettings& settings);

}  // namespace ark
