/*
 * Builds a world's navigation mesh or loads it from a cache file, and keeps it in the State
 * together with the query object that reads it. Build gathers the world's input, derives a key
 * from it and the settings, tries the cache file under that key and falls back to a fresh build,
 * which it writes out for the next time. Path and position queries call Build themselves while
 * built() is false; after that the mesh stays as it is until Build runs again.
 */
#include <chrono>
#include <filesystem>

#include "engine/navigation/nav_builder.h"
#include "engine/navigation/nav_cache.h"
#include "engine/navigation/nav_input.h"
#include "engine/navigation/nav_state.h"
#include "platform/log.h"
#include "platform/navigation.h"
#include "platform/world.h"

namespace ark {
namespace {

// The search node pool of path queries: Detour's largest, so that a route across the whole
// world is found rather than cut short.
constexpr int kQueryNodes = 65535;

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

/// The mesh cached under `key`, or null (saying why when a file was there but unusable).
NavMeshPtr LoadCached(const std::filesystem::path& file, std::uint64_t key, int& tiles) {
  NavCacheResult cached = ReadNavCache(file, key);
  if (cached.outcome == NavCacheRead::Unusable)
    Log::Info("navigation: cache file " + file.string() + " is unusable (" + cached.reason +
              "); rebuilding it");
  // Set even when no mesh came back; BuildFresh then overwrites it.
  tiles = cached.tiles;
  return std::move(cached.mesh);
}

/// A mesh built from `input`, written to `file` unless that is empty or a tile failed.
NavMeshPtr BuildFresh(const NavInput& input, const NavBuildSettings& settings,
                      const std::filesystem::path& file, std::uint64_t key, int& tiles) {
  NavBuildResult result = BuildNavMesh(input, settings);
  for (const std::string& error : result.errors) Log::Error("navigation: " + error);
  std::string error;
  // A mesh with errors is still returned and used, but stays out of the cache, so that a later run
  // tries the failed part again.
  if (result.mesh && !file.empty() && result.errors.empty() &&
      !WriteNavCache(file, key, *result.mesh, error))
    Log::Error("navigation: " + error + "; the mesh will be built again next time");
  tiles = result.tiles;
  return std::move(result.mesh);
}

NavQueryPtr MakeQuery(const dtNavMesh& mesh) {
  NavQueryPtr query(dtAllocNavMeshQuery());
  // The query keeps a plain pointer to the mesh, so the mesh must outlive it.
  if (query && dtStatusSucceed(query->init(&mesh, kQueryNodes))) return query;
  Log::Error("navigation: out of memory for path queries; navigation queries will fail");
  return nullptr;
}

}  // namespace

Navigation::Navigation(World& world) : state_(std::make_unique<State>(world)) {}
Navigation::~Navigation() = default;

Navigation& Navigation::Get(World& world) {
  // The first call for a world adds the system; later calls find that same one.
  if (Navigation* existing = world.GetSystem<Navigation>()) return *existing;
  return static_cast<Navigation&>(world.AddSystem(std::make_unique<Navigation>(world)));
}

void Navigation::SetCacheDirectory(std::string directory) {
  state_->cacheDirectory = std::move(directory);
}

bool Navigation::built() const {
  return state_->built;
}
const NavBuildReport& Navigation::lastBuild() const {
  return state_->report;
}

void Navigation::Build() {
  State& s = *state_;
  const auto start = std::chrono::steady_clock::now();
  // Set before the work, so that an empty world or a failed build also counts as built and queries
  // don't repeat the attempt on every call.
  s.built = true;
  s.report = {};
  // The query goes before the mesh it points into.
  s.query.reset();
  s.mesh.reset();
  const NavInput input = GatherNavInput(s.world, s.settings);
  if (input.empty()) {
    Log::Info("navigation: no walkable sources in the scene; the navigation mesh is empty");
    return;
  }
  const std::uint64_t key = input.Key(s.settings);
  // Without a cache directory the path stays empty, which skips both the read here and the write
  // in BuildFresh.
  const std::filesystem::path file =
      s.cacheDirectory.empty() ? std::filesystem::path() : NavCachePath(s.cacheDirectory, key);
  if (!file.empty()) s.mesh = LoadCached(file, key, s.report.tiles);
  s.report.fromCache = s.mesh != nullptr;
  if (!s.mesh) s.mesh = BuildFresh(input, s.settings, file, key, s.report.tiles);
  if (s.mesh) s.query = MakeQuery(*s.mesh);
  s.report.milliseconds = MillisecondsSince(start);
  const std::string how = s.report.fromCache ? "loaded " : "built ";
  const std::string from = s.report.fromCache ? " from " + file.string() : std::string();
  Log::Info("navigation: " + how + std::to_string(s.report.tiles) + " tiles" + from + " in " +
            std::to_string(static_cast<int>(s.report.milliseconds)) + " ms");
}

}  // namespace ark
