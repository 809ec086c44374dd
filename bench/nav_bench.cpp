// Navigation mesh of a 1 km x 1 km town: rolling ground, a grid of roads every 100 m and four
// buildings in each block between them.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/navigation.h"
#include "platform/transform.h"
#include "platform/world.h"

namespace ark {
namespace {

constexpr float kHalfWorld = 500;
constexpr int kGroundCells = 100;  // ground grid of 10 m quads

float GroundHeight(float x, float z) {
  return 2.0f * std::sin(x * 0.03f) * std::cos(z * 0.025f);
}

void AddGround(World& world) {
  auto& ground = world.CreateObject("Ground").AddComponent<NavMeshSource>();
  const float step = 2 * kHalfWorld / kGroundCells;
  // Both loops include the last index, since 100 cells need 101 points a side. Points are pushed
  // row by row along z, so a point's index is j * 101 + i.
  for (int j = 0; j <= kGroundCells; ++j)
    for (int i = 0; i <= kGroundCells; ++i) {
      const float x = -kHalfWorld + step * i, z = -kHalfWorld + step * j;
      ground.vertices.push_back({x, GroundHeight(x, z), z});
    }
  const int row = kGroundCells + 1;
  for (int j = 0; j < kGroundCells; ++j)
    for (int i = 0; i < kGroundCells; ++i) {
      // In the first cell a is 0 and b is 101, giving triangles 0, 101, 102 and 0, 102, 1. Both
      // wind so that their normals point up; reversing the order would turn the ground face down.
      const int a = j * row + i, b = a + row;  // b is one row further along +z
      ground.indices.insert(ground.indices.end(), {a, b, b + 1, a, b + 1, a + 1});
    }
}

// A walkable box adds geometry to build the mesh from; otherwise the box adds none and only marks
// its space with the Road area.
void AddBox(World& world, const char* name, Vec3 centre, Vec3 size, bool walkable) {
  GameObject& object = world.CreateObject(name);
  object.transform().SetPosition(centre);
  if (walkable) {
    object.AddComponent<NavMeshSource>().size = size;
  } else {
    auto& road = object.AddComponent<NavAreaVolume>();
    road.size = size;
    road.area = "Road";
  }
}

/// Roads run along x and along z at -450, -350, ..., 450.
float RoadLine(int k) {
  return -450.0f + 100.0f * static_cast<float>(k);
}

void AddTown(World& world) {
  AddGround(world);
  for (int k = 0; k < 10; ++k) {
    // Ten metres tall and centred at height 0, the volume spans -5 to 5 and so contains the
    // ground, which stays within 2 m of zero.
    AddBox(world, "RoadX", {0, 0, RoadLine(k)}, {2 * kHalfWorld, 10, 8}, false);
    AddBox(world, "RoadZ", {RoadLine(k), 0, 0}, {8, 10, 2 * kHalfWorld}, false);
  }
  for (int bz = 0; bz < 9; ++bz)
    for (int bx = 0; bx < 9; ++bx)
      for (int q = 0; q < 4; ++q) {
        // Bit 0 of q picks the x offset and bit 1 the z offset: q = 2 in the first block gives x =
        // -420, z = -380.
        const float x = RoadLine(bx) + (q & 1 ? 70.0f : 30.0f);
        const float z = RoadLine(bz) + (q & 2 ? 70.0f : 30.0f);
        const float height = 8.0f + static_cast<float>((bx + bz + q) % 4) * 4;
        // The base sits 1 m below the ground at the centre. Towards a corner the ground drops by
        // about 0.7 m at most, so no gap opens under a house.
        AddBox(world, "House", {x, GroundHeight(x, z) + height / 2 - 1, z}, {24, height, 24}, true);
      }
}

struct QuietLog {
  QuietLog() { Log::SetLevel(LogLevel::Error); }
  ~QuietLog() { Log::SetLevel(LogLevel::Info); }
};

void BM_NavBuild(benchmark::State& state) {
  QuietLog quiet;
  World world;
  AddTown(world);
  Navigation& nav = Navigation::Get(world);
  for (auto _ : state) nav.Build();
  state.counters["tiles"] = nav.lastBuild().tiles;
}
BENCHMARK(BM_NavBuild)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void BM_NavCachedLoad(benchmark::State& state) {
  QuietLog quiet;
  std::string dir = (std::filesystem::temp_directory_path() / "ark-nav-bench-XXXXXX").string();
  if (!mkdtemp(dir.data())) {
    state.SkipWithError("cannot create a cache directory");
    return;
  }
  {
    // The inner block destroys the world before the cache directory is removed.
    World world;
    AddTown(world);
    Navigation& nav = Navigation::Get(world);
    nav.SetCacheDirectory(dir);
    // Untimed build that leaves a cache for the timed ones; the check after the loop looks at the
    // last build only.
    nav.Build();
    for (auto _ : state) nav.Build();
    if (!nav.lastBuild().fromCache) state.SkipWithError("the mesh was not loaded from the cache");
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_NavCachedLoad)->Unit(benchmark::kMillisecond)->Repetitions(3);

void BM_NavPath1km(benchmark::State& state) {
  QuietLog quiet;
  World world;
  AddTown(world);
  Navigation& nav = Navigation::Get(world);
  nav.Build();
  // With only the Road bit in the mask, the route has to follow the grid: 800 + 600 = 1400 m of
  // road centre line.
  const int road = 1 << Navigation::GetAreaFromName("Road");
  // From one crossing to another 800 m east and 600 m north: 1 km apart.
  const Vec3 from{RoadLine(0), GroundHeight(RoadLine(0), RoadLine(1)), RoadLine(1)};
  const Vec3 to{RoadLine(8), GroundHeight(RoadLine(8), RoadLine(7)), RoadLine(7)};
  NavMeshPath path;
  for (auto _ : state) {
    nav.CalculatePath(from, to, road, path);
    benchmark::DoNotOptimize(path.corners.data());
  }
  if (path.status != NavMeshPathStatus::Complete) state.SkipWithError("no complete route");
  state.counters["corners"] = static_cast<double>(path.corners.size());
}
BENCHMARK(BM_NavPath1km)->Unit(benchmark::kMicrosecond)->Repetitions(5);

}  // namespace
}  // namespace ark
