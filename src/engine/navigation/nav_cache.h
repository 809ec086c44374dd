#pragma once
// The on-disk cache of built navigation meshes: one file per input key holding Detour's tile
// data, checked by a checksum so that a damaged file is never handed to Detour.

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/navigation/nav_mesh.h"

namespace ark {

std::filesystem::path NavCachePath(const std::filesystem::path& directory, std::uint64_t key);

/// Writes `mesh` under `key`, replacing the file whole (through a temporary file), then removes
/// all but the eight most recent cache files of the folder; false with the reason in `error`.
bool WriteNavCache(const std::filesystem::path& file, std::uint64_t key, const dtNavMesh& mesh,
                   std::string& error);

enum class NavCacheRead { Loaded, Missing, Unusable };

struct NavCacheResult {
  NavCacheRead outcome = NavCacheRead::Missing;
  NavMeshPtr mesh;
  int tiles = 0;
  std::string reason;  ///< why an existing file was unusable
};

/// Loads the mesh kept under `key`; Unusable (with the reason) for a file that is damaged, of
/// another format or of other inputs, or holds a tile whose header does not match its data.
NavCacheResult ReadNavCache(const std::filesystem::path& file, std::uint64_t key);

}  // namespace ark
