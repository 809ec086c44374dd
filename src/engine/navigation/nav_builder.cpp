/*
 * Builds a tiled Detour navigation mesh from triangles and area volumes. PlanGrid() chooses a tile
 * size, AssignToTiles() sorts the input by tile, and worker threads run TileBuilder on the tiles
 * that have triangles. BuildNavMesh() then adds the finished tiles to the mesh on the calling
 * thread. A tile that fails leaves an error text and a hole, while the others are still used.
 * Grid, configuration and mesh origin must come from the same bounds and settings, or the tiles
 * would not line up.
 */
#include "engine/navigation/nav_builder.h"

#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <system_error>
#include <thread>

#include "engine/navigation/nav_areas.h"

namespace ark {
namespace {

// Tile and polygon numbers share the 22 bits a 32-bit polygon reference leaves after its salt.
constexpr int kRefBits = 22;
// With 14 bits for tiles, 8 of the 22 remain, so a tile can number at least 256 polygons.
constexpr int kMaxTileBits = 14;
// Tiles grow to cover wide worlds, up to this edge, which keeps one tile's voxels in memory.
constexpr int kMaxTileSize = 1024;

// Recast has a free function for each type, and the overload is chosen by the pointer. The early
// returns below rely on this to release what was already built.
struct RecastFree {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastFree>;

struct TileGrid {
  float tileWorld = 0;  ///< tile edge [Units: m]
  int tileSize = 0;     ///< tile edge [Units: cells]
  int width = 0;        ///< tiles along x
  int height = 0;       ///< tiles along z
  // Fewest bits that can number all tiles; the rest of kRefBits numbers polygons.
  int tileBits = 0;
  int maxPolysPerTile = 0;
};

/// Tiles of the configured size, doubled until the world fits the tile numbers available; a
/// tile size of 0 when even the largest tiles cannot cover it.
TileGrid PlanGrid(const NavInput& in, const NavBuildSettings& s) {
  TileGrid grid;
  // With cells of 0.2 m and tiles of 128 cells, a tile is 25.6 m wide. A world of 5000 x 5000 m
  // would need 196 x 196 = 38416 tiles, above the limit of 16384, so the size doubles to 256 cells
  // and 98 x 98 = 9604 tiles fit.
  for (grid.tileSize = s.tileSize; grid.tileSize <= kMaxTileSize; grid.tileSize *= 2) {
    grid.tileWorld = static_cast<float>(grid.tileSize) * s.cellSize;
    // At least one tile, even if the input has no extent along this axis.
    grid.width = std::max(
        1, static_cast<int>(std::ceil((in.boundsMax.x - in.boundsMin.x) / grid.tileWorld)));
    grid.height = std::max(
        1, static_cast<int>(std::ceil((in.boundsMax.z - in.boundsMin.z) / grid.tileWorld)));
    // Multiplied as long long because the counts of a very wide world could overflow an int.
    if (static_cast<long long>(grid.width) * grid.height > (1 << kMaxTileBits)) continue;
    grid.tileBits = 0;
    while ((1 << grid.tileBits) < grid.width * grid.height) ++grid.tileBits;
    // 9604 tiles need 14 bits, leaving 1 << 8 = 256 polygons a tile; 100 tiles need 7 bits and
    // leave 32768.
    grid.maxPolysPerTile = 1 << (kRefBits - grid.tileBits);
    return grid;
  }
  return {};
}

rcConfig MakeConfig(const NavBuildSettings& s, const TileGrid& grid) {
  rcConfig c{};
  c.cs = s.cellSize;
  c.ch = s.cellHeight;
  c.walkableSlopeAngle = s.agentSlope;
  // Rounding goes against the agent, so the grid never promises more room than there is. With
  // cells of 0.2 m, a radius of 0.5 m is 2.5 cells and becomes 3, while a climb of 0.5 m at the
  // same cell height becomes 2.
  c.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / c.ch));
  c.walkableClimb = static_cast<int>(std::floor(s.agentClimb / c.ch));
  c.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / c.cs));
  c.maxEdgeLen = static_cast<int>(s.maxEdgeLength / c.cs);
  c.maxSimplificationError = s.maxSimplificationError;
  // The settings give the edge of a square and Recast wants its area in cells: 8 becomes 64.
  c.minRegionArea = s.minRegionSize * s.minRegionSize;
  c.mergeRegionArea = s.mergeRegionSize * s.mergeRegionSize;
  c.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  c.tileSize = grid.tileSize;
  // The border lets a tile see past its edge, so erosion and regions there come out as they would
  // with the neighbour present. For a radius of 3 cells it is 6, and a tile of 128 cells is
  // voxelized as 140 x 140.
  c.borderSize = c.walkableRadius + 3;
  c.width = c.height = c.tileSize + 2 * c.borderSize;
  c.detailSampleDist = s.detailSampleDistance * c.cs;
  c.detailSampleMaxError = s.detailSampleMaxError * c.ch;
  return c;
}

/// What one tile is built from: the triangles and volumes reaching into it or its border.
struct TileWork {
  std::vector<int> triangles;
  std::vector<int> volumes;
};

// Finds the tiles a box on the ground touches, once widened by the margin. With tiles of 25.6 m, a
// margin of 1.2 m and bounds starting at 0, a box from x = 26 to 27 reaches tile 0 as well as tile
// 1, since 24.8 lies inside tile 0. The input and grid are held by reference and must outlive it.
class TileRange {
 public:
  TileRange(const NavInput& in, const TileGrid& grid, float margin)
      : in_(in), grid_(grid), margin_(margin) {}

  template <class F>
  void ForEach(Vec2 lo, Vec2 hi, F&& visit) const {
    // The y of these Vec2 values holds world z.
    const int x0 = Clamp((lo.x - margin_ - in_.boundsMin.x) / grid_.tileWorld, grid_.width);
    const int x1 = Clamp((hi.x + margin_ - in_.boundsMin.x) / grid_.tileWorld, grid_.width);
    const int z0 = Clamp((lo.y - margin_ - in_.boundsMin.z) / grid_.tileWorld, grid_.height);
    const int z1 = Clamp((hi.y + margin_ - in_.boundsMin.z) / grid_.tileWorld, grid_.height);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) visit(z * grid_.width + x);
  }

 private:
  static int Clamp(float tile, int count) {
    // Boxes reaching outside the grid, through the margin or otherwise, fall on the edge tiles.
    return std::clamp(static_cast<int>(std::floor(tile)), 0, count - 1);
  }
  const NavInput& in_;
  const TileGrid& grid_;
  float margin_;
};

std::vector<TileWork> AssignToTiles(const NavInput& in, const TileGrid& grid, float margin) {
  std::vector<TileWork> work(static_cast<std::size_t>(grid.width) * grid.height);
  const TileRange range(in, grid, margin);
  const float* v = in.vertices.data();
  for (int t = 0; t < in.triangleCount(); ++t) {
    // `triangles` holds vertex numbers and `vertices` three floats for each vertex, hence the
    // factor 3; the + 2 picks z. The box can list a triangle for a tile it does not quite touch,
    // and rasterizing clips it there.
    Vec2 lo(v[in.triangles[t * 3] * 3], v[in.triangles[t * 3] * 3 + 2]), hi = lo;
    for (int k = 1; k < 3; ++k) {
      const Vec2 p(v[in.triangles[t * 3 + k] * 3], v[in.triangles[t * 3 + k] * 3 + 2]);
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    range.ForEach(lo, hi, [&](int tile) { work[tile].triangles.push_back(t); });
  }
  for (int i = 0; i < static_cast<int>(in.volumes.size()); ++i)
    range.ForEach(in.volumes[i].minXZ, in.volumes[i].maxXZ,
                  [&](int tile) { work[tile].volumes.push_back(i); });
  return work;
}

// Null data with an empty error means there was nothing to walk on, which is not a failure.
// Whoever receives the data must pass it to a mesh or release it with dtFree.
struct TileOutput {
  unsigned char* data = nullptr;  ///< dtAlloc'ed Detour tile; null for an empty tile
  int size = 0;
  std::string error;
};

// Turns the work of one tile into Detour data. Build() changes no member and keeps its state in
// locals, which is why the worker threads can share one builder.
class TileBuilder {
 public:
  TileBuilder(const NavInput& in, const NavBuildSettings& s, const TileGrid& grid)
      : in_(in), settings_(s), grid_(grid), base_(MakeConfig(s, grid)) {}

  TileOutput Build(const TileWork& work, int tx, int tz) const {
    TileOutput out;
    // False turns off Recast's logging and timers.
    rcContext ctx(false);
    rcConfig cfg = base_;
    TileBounds(tx, tz, cfg);
    RecastPtr<rcCompactHeightfield> chf = Voxelize(ctx, cfg, work);
    if (!chf) return Fail(out, tx, tz, "voxelizing");
    // Volumes are marked before erosion, so an area cut away by one also gets the agent's radius
    // as clearance. Where volumes overlap, the later one wins, except that cut-away surface stays
    // cut away.
    for (int i : work.volumes) {
      const NavVolume& v = in_.volumes[i];
      rcMarkConvexPolyArea(&ctx, v.outline.data(), static_cast<int>(v.outline.size() / 3), v.minY,
                           v.maxY, v.area, *chf);
    }
    // The regions grow from the distance field, so it has to be built before them.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
      return Fail(out, tx, tz, "partitioning the walkable surface");
    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
      return Fail(out, tx, tz, "tracing outlines");
    if (contours->nconts == 0) return out;
    RecastPtr<rcPolyMesh> polys(rcAllocPolyMesh());
    RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!polys || !detail || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys) ||
        !rcBuildPolyMeshDetail(&ctx, *polys, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError,
                               *detail))
      return Fail(out, tx, tz, "making polygons");
    if (polys->npolys == 0) return out;
    return Pack(*polys, *detail, tx, tz);
  }

 private:
  static TileOutput& Fail(TileOutput& out, int tx, int tz, std::string_view step) {
    out.error = "tile (" + std::to_string(tx) + ", " + std::to_string(tz) + ") failed while " +
                std::string(step) + "; the mesh has a hole there";
    return out;
  }

  void TileBounds(int tx, int tz, rcConfig& cfg) const {
    // The bounds take in the border on all four sides, to match the width and height set in
    // MakeConfig(). With a 1.2 m border, tile 1 of 25.6 m runs from 24.4 to 52.4 relative to the
    // origin, which is 28 m or 140 cells of 0.2 m. Height covers the whole world, since tiles
    // divide only x and z.
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmin[0] = in_.boundsMin.x + static_cast<float>(tx) * grid_.tileWorld - border;
    cfg.bmin[1] = in_.boundsMin.y;
    cfg.bmin[2] = in_.boundsMin.z + static_cast<float>(tz) * grid_.tileWorld - border;
    cfg.bmax[0] = in_.boundsMin.x + static_cast<float>(tx + 1) * grid_.tileWorld + border;
    cfg.bmax[1] = in_.boundsMax.y;
    cfg.bmax[2] = in_.boundsMin.z + static_cast<float>(tz + 1) * grid_.tileWorld + border;
  }

  RecastPtr<rcCompactHeightfield> Voxelize(rcContext& ctx, const rcConfig& cfg,
                                           const TileWork& work) const {
    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch))
      return nullptr;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    tris.reserve(work.triangles.size() * 3);
    areas.reserve(work.triangles.size());
    // The vertex array is passed on whole, so the triangle indices stay valid unchanged; just the
    // tile's own triangles are copied.
    for (int t : work.triangles) {
      tris.insert(tris.end(), in_.triangles.begin() + t * 3, in_.triangles.begin() + t * 3 + 3);
      areas.push_back(in_.areas[t]);
    }
    if (!rcRasterizeTriangles(&ctx, in_.vertices.data(), static_cast<int>(in_.vertices.size() / 3),
                              tris.data(), areas.data(), static_cast<int>(areas.size()), *solid,
                              cfg.walkableClimb))
      return nullptr;
    // This filter makes low steps walkable again, so it runs first; the next two can still rule
    // out spans at ledges or under low ceilings.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
    RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
      return nullptr;
    return chf;
  }

  TileOutput Pack(rcPolyMesh& polys, const rcPolyMeshDetail& detail, int tx, int tz) const {
    TileOutput out;
    // Detour stores vertex numbers in 16 bits.
    if (polys.nverts >= 0xFFFF) return Fail(out, tx, tz, "packing: too many vertices");
    // A polygon's number has to fit the bits PlanGrid() left for it in the reference.
    if (polys.npolys > grid_.maxPolysPerTile)
      return Fail(out, tx, tz, "packing: too many polygons");
    // Turns Recast ids back into area indices and gives each area its own flag bit, so queries can
    // filter by area: "Road" has id 4, area 3 and flag 8. The flags are 16 bits wide, which suits
    // areas 0 to 15.
    for (int i = 0; i < polys.npolys; ++i) {
      const int area = FromRecastArea(polys.areas[i]);
      polys.areas[i] = static_cast<unsigned char>(area);
      polys.flags[i] = static_cast<unsigned short>(1u << area);
    }
    dtNavMeshCreateParams p{};
    p.verts = polys.verts;
    p.vertCount = polys.nverts;
    p.polys = polys.polys;
    p.polyAreas = polys.areas;
    p.polyFlags = polys.flags;
    p.polyCount = polys.npolys;
    p.nvp = polys.nvp;
    p.detailMeshes = detail.meshes;
    p.detailVerts = detail.verts;
    p.detailVertsCount = detail.nverts;
    p.detailTris = detail.tris;
    p.detailTriCount = detail.ntris;
    // In metres, unlike the counts of cells in rcConfig.
    p.walkableHeight = settings_.agentHeight;
    p.walkableRadius = settings_.agentRadius;
    p.walkableClimb = settings_.agentClimb;
    p.tileX = tx;
    p.tileY = tz;
    // These bounds are the tile's own, without the border, which rcBuildContours has taken off.
    std::copy_n(polys.bmin, 3, p.bmin);
    std::copy_n(polys.bmax, 3, p.bmax);
    p.cs = base_.cs;
    p.ch = base_.ch;
    p.buildBvTree = true;
    // Copies the arrays into one block, so the Recast meshes can be freed when Build() returns.
    if (!dtCreateNavMeshData(&p, &out.data, &out.size)) return Fail(out, tx, tz, "packing");
    return out;
  }

  const NavInput& in_;
  const NavBuildSettings& settings_;
  const TileGrid& grid_;
  const rcConfig base_;
};

/// Builds every tile that has triangles, spread over the hardware threads.
std::vector<TileOutput> BuildTiles(const NavInput& in, const NavBuildSettings& s,
                                   const TileGrid& grid) {
  const rcConfig cfg = MakeConfig(s, grid);
  // The margin is the same border the builder uses; a smaller one would leave triangles out of the
  // border cells.
  const std::vector<TileWork> work =
      AssignToTiles(in, grid, static_cast<float>(cfg.borderSize) * cfg.cs);
  std::vector<int> pending;
  // Volumes only relabel surface, so a tile without triangles has nothing to build and keeps an
  // empty output.
  for (int i = 0; i < static_cast<int>(work.size()); ++i)
    if (!work[i].triangles.empty()) pending.push_back(i);
  std::vector<TileOutput> out(work.size());
  const TileBuilder builder(in, s, grid);
  std::atomic<std::size_t> next{0};
  const auto worker = [&] {
    // Each fetch_add hands out a different position, so no tile is built twice. Workers write to
    // separate elements of `out`, which is not resized meanwhile, so they need no lock.
    for (std::size_t k; (k = next.fetch_add(1)) < pending.size();) {
      const int i = pending[k];
      out[i] = builder.Build(work[i], i % grid.width, i / grid.width);
    }
  };
  const std::size_t threads =
      std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, pending.size());
  std::vector<std::thread> pool;
  try {
    // Starts at 1 because the calling thread runs the worker too.
    for (std::size_t t = 1; t < threads; ++t) pool.emplace_back(worker);
  } catch (const std::system_error&) {
    // Fewer threads than hoped for: the ones running (and this one) share the tiles.
  }
  worker();
  // Joining comes before the return because the threads use this function's locals by reference.
  for (std::thread& t : pool) t.join();
  return out;
}

}  // namespace

NavBuildResult BuildNavMesh(const NavInput& input, const NavBuildSettings& settings) {
  NavBuildResult result;
  // Empty input gives a result with neither mesh nor error.
  if (input.empty()) return result;
  const TileGrid grid = PlanGrid(input, settings);
  if (grid.tileSize == 0) {
    const Vec3 extent = input.boundsMax - input.boundsMin;
    char error[160];
    std::snprintf(error, sizeof error,
                  "the walkable geometry spans %.0f x %.0f m, too wide for one navigation mesh; "
                  "the scene has none",
                  extent.x, extent.z);
    result.errors.push_back(error);
    return result;
  }
  std::vector<TileOutput> tiles = BuildTiles(input, settings, grid);
  dtNavMeshParams params{};
  // The same origin as in TileBounds(), so that tile coordinates and positions agree.
  params.orig[0] = input.boundsMin.x;
  params.orig[1] = input.boundsMin.y;
  params.orig[2] = input.boundsMin.z;
  params.tileWidth = params.tileHeight = grid.tileWorld;
  // Rounded up to a power of two, in keeping with the bits reserved for tile numbers.
  params.maxTiles = 1 << grid.tileBits;
  params.maxPolys = grid.maxPolysPerTile;
  NavMeshPtr mesh(dtAllocNavMesh());
  if (!mesh || dtStatusFailed(mesh->init(&params))) {
    // No tile has been handed over yet, so all of them are released here; dtFree accepts null.
    for (TileOutput& t : tiles) dtFree(t.data);
    result.errors.push_back("the tile grid could not be set up; the scene has no navigation mesh");
    return result;
  }
  for (TileOutput& t : tiles) {
    if (!t.error.empty()) result.errors.push_back(std::move(t.error));
    if (!t.data) continue;
    // With DT_TILE_FREE_DATA the mesh owns the block once it is added. If adding fails, the block
    // still belongs to this function and is released below.
    if (dtStatusFailed(mesh->addTile(t.data, t.size, DT_TILE_FREE_DATA, 0, nullptr))) {
      dtFree(t.data);
      result.errors.push_back("a built tile was refused by the mesh; the mesh has a hole there");
      continue;
    }
    ++result.tiles;
  }
  result.mesh = std::move(mesh);
  return result;
}

}  // namespace ark
