#pragma once
// Ownership of Detour's navigation mesh and query objects.

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <memory>

namespace ark {

struct NavMeshFree {
  void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
};
struct NavQueryFree {
  void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshFree>;
using NavQueryPtr = std::unique_ptr<dtNavMeshQuery, NavQueryFree>;

}  // namespace ark
