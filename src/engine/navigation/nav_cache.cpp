/*
 * Turns a Detour mesh into a cache file and back. WriteNavCache gathers the tiles in one buffer,
 * puts a header with their count, size and checksum in front, swaps the result into place and
 * prunes the folder. ReadNavCache takes the header apart in the same order, compares the key and
 * checksum, then passes its reader to LoadTiles, which copies each tile and runs TileProblem on it
 * before the mesh receives it. A failed check ends the load with a reason and no mesh. Writer and
 * reader share the byte layout, so the two must change together.
 */
#include "engine/navigation/nav_cache.h"

#include <recastnavigation/DetourCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

#include "engine/navigation/nav_hash.h"

namespace ark {
namespace {

constexpr char kMagic[8] = {'A', 'R', 'K', 'N', 'A', 'V', 'M', '1'};
// Raise this when the written layout changes, so that ReadNavCache turns older files away before
// it reads their fields.
constexpr std::uint32_t kFormat = 1;
constexpr std::size_t kKeptCacheFiles = 8;

class ByteWriter {
 public:
  // Copies the value's bytes as they lie in memory, in the machine's own byte order and with no
  // padding between successive values.
  template <class T>
  void Put(const T& value) {
    const auto* p = reinterpret_cast<const unsigned char*>(&value);
    bytes.insert(bytes.end(), p, p + sizeof(T));
  }
  void PutBytes(const unsigned char* p, std::size_t n) { bytes.insert(bytes.end(), p, p + n); }
  std::vector<unsigned char> bytes;
};

// Walks a buffer it doesn't own, which must outlive it. The offset never passes the size, so
// subtracting it can't wrap around.
class ByteReader {
 public:
  ByteReader(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}
  template <class T>
  bool Get(T& value) {
    // With 10 bytes and offset 8, a four-byte value finds only 2 left: the call fails, and both
    // the value and the offset stay as they were.
    if (size_ - offset_ < sizeof(T)) return false;
    std::memcpy(&value, data_ + offset_, sizeof(T));
    offset_ += sizeof(T);
    return true;
  }
  const unsigned char* Take(std::size_t n) {
    if (size_ - offset_ < n) return nullptr;
    const unsigned char* p = data_ + offset_;
    offset_ += n;
    return p;
  }
  std::size_t remaining() const { return size_ - offset_; }

 private:
  const unsigned char* data_;
  std::size_t size_;
  std::size_t offset_ = 0;
};

// Written field by field in the order GetParams reads: five floats and two ints, 28 bytes.
void PutParams(ByteWriter& w, const dtNavMeshParams& p) {
  for (float f : p.orig) w.Put(f);
  w.Put(p.tileWidth);
  w.Put(p.tileHeight);
  w.Put(p.maxTiles);
  w.Put(p.maxPolys);
}

bool GetParams(ByteReader& r, dtNavMeshParams& p) {
  // Stops at the first field that doesn't fit, which can leave `p` partly filled; ReadNavCache
  // then drops it.
  return r.Get(p.orig[0]) && r.Get(p.orig[1]) && r.Get(p.orig[2]) && r.Get(p.tileWidth) &&
         r.Get(p.tileHeight) && r.Get(p.maxTiles) && r.Get(p.maxPolys);
}

std::uint64_t Checksum(const unsigned char* data, std::size_t size) {
  NavHasher h;
  h.Add(data, size);
  return h.value();
}

NavCacheResult Unusable(std::string reason) {
  NavCacheResult result;
  result.outcome = NavCacheRead::Unusable;
  result.reason = std::move(reason);
  return result;
}

// The bytes each part of a tile takes, in the order Detour lays them out.
std::size_t TileSize(const dtMeshHeader& h) {
  // The product is formed in 64 bits but narrowed to int for dtAlign4, so the counts must have
  // passed CountsFit first.
  const auto part = [](long long count, std::size_t each) {
    return static_cast<std::size_t>(
        dtAlign4(static_cast<int>(count * static_cast<long long>(each))));
  };
  return part(1, sizeof(dtMeshHeader)) + part(h.vertCount, 3 * sizeof(float)) +
         part(h.polyCount, sizeof(dtPoly)) + part(h.maxLinkCount, sizeof(dtLink)) +
         part(h.detailMeshCount, sizeof(dtPolyDetail)) +
         part(h.detailVertCount, 3 * sizeof(float)) + part(h.detailTriCount, 4) +
         part(h.bvNodeCount, sizeof(dtBVNode)) +
         part(h.offMeshConCount, sizeof(dtOffMeshConnection));
}

bool CountsFit(const dtMeshHeader& h, const dtNavMeshParams& params) {
  constexpr int kMost = 1 << 24;  // keeps every part's byte count within an int
  for (const int count : {h.vertCount, h.polyCount, h.maxLinkCount, h.detailMeshCount,
                          h.detailVertCount, h.detailTriCount, h.bvNodeCount, h.offMeshConCount})
    if (count < 0 || count > kMost) return false;
  // Polygons store vertex indices as unsigned shorts, hence the 0xffff limit, and the mesh's
  // references have room for only maxPolys polygons per tile.
  return h.polyCount <= params.maxPolys && h.vertCount <= 0xffff && h.offMeshBase >= 0 &&
         h.offMeshBase <= h.polyCount;
}

// Coordinates the game can hold; squared distances between them stay finite, which Detour's
// nearest-point searches need to find any point at all.
bool Within(const float* values, int count) {
  constexpr float kMostCoordinate = 1e7f;
  // Written as a negated comparison so that NaN, which compares false with everything, is refused
  // too.
  for (int i = 0; i < count; ++i)
    if (!(std::fabs(values[i]) <= kMostCoordinate)) return false;
  return true;
}

// The fourth byte of a detail triangle holds two flag bits for each edge; this mask, 0x15, picks
// the boundary bit of all three.
constexpr unsigned char kAnyBoundaryEdge =
    DT_DETAIL_EDGE_BOUNDARY | (DT_DETAIL_EDGE_BOUNDARY << 2) | (DT_DETAIL_EDGE_BOUNDARY << 4);

// The tile's centre lies in the grid cell its header names.
bool InItsCell(const dtMeshHeader& h, const dtNavMeshParams& params) {
  if (!Within(h.bmin, 3) || !Within(h.bmax, 3)) return false;
  for (int axis : {0, 1, 2})
    if (h.bmin[axis] > h.bmax[axis]) return false;
  if (!(params.tileWidth > 0) || !(params.tileHeight > 0)) return false;
  // The centre is used because a tile's edges lie on cell borders, where rounding could tip floor
  // into the neighbour. With origin 0 and width 10, bounds 20 to 30 have centre 25 and give column
  // 2.
  const double column =
      std::floor(((h.bmin[0] + h.bmax[0]) / 2 - params.orig[0]) / params.tileWidth);
  const double row = std::floor(((h.bmin[2] + h.bmax[2]) / 2 - params.orig[2]) / params.tileHeight);
  return column == h.x && row == h.y && std::isfinite(h.bvQuantFactor);
}

// Every index in the tile points inside it: Detour trusts them all.
bool IndicesFit(const dtMeshHeader& h, const unsigned char* data) {
  // Walks the parts in the same order and with the same rounding as TileSize, so once that total
  // equals the buffer's size, each pointer below stays inside it.
  std::size_t offset = static_cast<std::size_t>(dtAlign4(sizeof(dtMeshHeader)));
  const auto next = [&](int count, std::size_t each) {
    const unsigned char* at = data + offset;
    offset += static_cast<std::size_t>(dtAlign4(static_cast<int>(count * each)));
    return at;
  };
  const auto* verts = reinterpret_cast<const float*>(next(h.vertCount, 3 * sizeof(float)));
  const auto* polys = reinterpret_cast<const dtPoly*>(next(h.polyCount, sizeof(dtPoly)));
  // Called only to step over the links, whose contents aren't examined here.
  next(h.maxLinkCount, sizeof(dtLink));
  const auto* details =
      reinterpret_cast<const dtPolyDetail*>(next(h.detailMeshCount, sizeof(dtPolyDetail)));
  const auto* detail_verts =
      reinterpret_cast<const float*>(next(h.detailVertCount, 3 * sizeof(float)));
  const unsigned char* triangles = next(h.detailTriCount, 4);
  const auto* nodes = reinterpret_cast<const dtBVNode*>(next(h.bvNodeCount, sizeof(dtBVNode)));
  const auto* links = reinterpret_cast<const dtOffMeshConnection*>(
      next(h.offMeshConCount, sizeof(dtOffMeshConnection)));
  // Checked before the polygons, since a bad coordinate spoils the tile whichever polygon uses it.
  if (!Within(verts, 3 * h.vertCount) || !Within(detail_verts, 3 * h.detailVertCount)) return false;
  for (int i = 0; i < h.offMeshConCount; ++i)
    if (!Within(links[i].pos, 6) || !Within(&links[i].rad, 1)) return false;
  for (int i = 0; i < h.polyCount; ++i) {
    const dtPoly& poly = polys[i];
    // Must precede the loop, which reads the fixed arrays `verts` and `neis` up to this count.
    if (poly.vertCount > DT_VERTS_PER_POLYGON) return false;
    for (int k = 0; k < poly.vertCount; ++k) {
      if (poly.verts[k] >= h.vertCount) return false;
      const unsigned short nei = poly.neis[k];
      // A neighbour is stored as its index plus one, with 0 for none, and DT_EXT_LINK marks an
      // edge on the tile's border. With 5 polygons, 5 names the last one and 6 is refused.
      if (nei != 0 && !(nei & DT_EXT_LINK) && nei - 1 >= h.polyCount) return false;
    }
    if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) {
      // Off-mesh polygon `i` belongs to connection `i - offMeshBase`, so that difference must be a
      // valid connection index.
      if (poly.vertCount != 2 || i - h.offMeshBase < 0 || i - h.offMeshBase >= h.offMeshConCount)
        return false;
      // Off-mesh polygons have no detail mesh, so the checks below don't apply to them.
      continue;
    }
    // Detail mesh `i` describes polygon `i`, so each ground polygon needs an entry at its own
    // index.
    if (poly.vertCount < 3 || i >= h.detailMeshCount) return false;
    const dtPolyDetail& detail = details[i];
    // Detour finds heights on a polygon's detail triangles and has none to fall back on.
    if (detail.triCount == 0 ||
        static_cast<long long>(detail.vertBase) + detail.vertCount > h.detailVertCount ||
        static_cast<long long>(detail.triBase) + detail.triCount > h.detailTriCount)
      return false;
    // The nearest point outside a polygon is looked for on its outline, its boundary edges.
    bool outlined = false;
    for (int t = 0; t < detail.triCount; ++t) {
      const unsigned char* triangle = triangles + (detail.triBase + t) * 4;
      // Indices below the polygon's vertex count name its own corners and later ones its detail
      // vertices: 5 corners and 2 detail vertices allow 0 to 6.
      for (int k = 0; k < 3; ++k)
        if (triangle[k] >= poly.vertCount + detail.vertCount) return false;
      outlined = outlined || (triangle[3] & kAnyBoundaryEdge) != 0;
    }
    if (!outlined) return false;
  }
  // A leaf names a polygon; any other node says how many nodes to skip, up to the end.
  for (int i = 0; i < h.bvNodeCount; ++i)
    if (nodes[i].i >= h.polyCount || nodes[i].i < -(h.bvNodeCount - i)) return false;
  // The reverse of the polygon check above: the polygon a connection names must itself be of the
  // off-mesh type.
  for (int i = 0; i < h.offMeshConCount; ++i) {
    const int poly = links[i].poly;
    if (poly >= h.polyCount || polys[poly].getType() != DT_POLYTYPE_OFFMESH_CONNECTION)
      return false;
  }
  return true;
}

// Why Detour must not be given this tile; empty when it may.
std::string TileProblem(const unsigned char* data, std::size_t size,
                        const dtNavMeshParams& params) {
  // LoadTiles has already refused anything shorter than a header. The checks run in order, as each
  // relies on the one before: the counts are bounded before sizes are computed, and the size
  // matches before the indices are followed.
  const auto& h = *reinterpret_cast<const dtMeshHeader*>(data);
  if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return "is not a tile";
  if (!CountsFit(h, params) || TileSize(h) != size) return "has counts that do not match its size";
  if (!InItsCell(h, params)) return "lies outside its grid cell";
  if (!IndicesFit(h, data)) return "holds an index outside the tile";
  return {};
}

/// Adds the tiles that follow the header to a mesh made with `params`.
// A grid the builder can make: at most 2^14 tiles (each allocated up front by Detour, so a
// crafted count could ask for any amount of memory) of 2^22 tile and polygon references.
bool PlausibleGrid(const dtNavMeshParams& p, std::uint32_t count) {
  constexpr int kMostTiles = 1 << 14;
  constexpr long long kMostReferences = 1 << 22;
  for (const float value : {p.orig[0], p.orig[1], p.orig[2], p.tileWidth, p.tileHeight})
    if (!std::isfinite(value)) return false;
  // The product is taken in 64 bits. 1024 tiles of 4096 polygons make exactly 2^22 and pass; one
  // more polygon per tile fails.
  return p.tileWidth > 0 && p.tileHeight > 0 && p.maxTiles > 0 && p.maxTiles <= kMostTiles &&
         p.maxPolys > 0 && static_cast<long long>(p.maxTiles) * p.maxPolys <= kMostReferences &&
         count <= static_cast<std::uint32_t>(p.maxTiles);
}

// Expects the reader to stand at the first tile's length. One bad tile gives up the whole mesh, so
// a loaded mesh has every tile that was written.
NavCacheResult LoadTiles(ByteReader& r, const dtNavMeshParams& params, std::uint32_t count) {
  if (!PlausibleGrid(params, count)) return Unusable("its tile grid is invalid");
  NavMeshPtr mesh(dtAllocNavMesh());
  if (!mesh || dtStatusFailed(mesh->init(&params))) return Unusable("its tile grid is invalid");
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint32_t size = 0;
    const unsigned char* bytes = nullptr;
    if (!r.Get(size) || size < sizeof(dtMeshHeader) || !(bytes = r.Take(size)))
      return Unusable("tile " + std::to_string(i) + " is truncated");
    // The mesh will release this block with dtFree, so it must come from dtAlloc. The copy also
    // frees the tile from the file buffer's lifetime and from its possibly unaligned position
    // there.
    auto* data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
    if (!data) return Unusable("out of memory");
    std::memcpy(data, bytes, size);
    if (const std::string problem = TileProblem(data, size, params); !problem.empty()) {
      dtFree(data);
      return Unusable("tile " + std::to_string(i) + " " + problem);
    }
    // DT_TILE_FREE_DATA hands the block to the mesh only on success; after a failure, such as a
    // grid place already taken, it's still ours to free.
    if (dtStatusFailed(
            mesh->addTile(data, static_cast<int>(size), DT_TILE_FREE_DATA, 0, nullptr))) {
      dtFree(data);
      return Unusable("tile " + std::to_string(i) + " was refused");
    }
  }
  // The tiles must use up the payload exactly, or the count and the data disagree.
  if (r.remaining() != 0) return Unusable("it has trailing bytes");
  NavCacheResult result;
  result.outcome = NavCacheRead::Loaded;
  result.mesh = std::move(mesh);
  result.tiles = static_cast<int>(count);
  return result;
}

// Keeps the most recently written cache files; each level has one, and an edited level leaves
// its old file behind.
void PruneCacheFolder(const std::filesystem::path& directory) {
  std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> files;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(directory, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // Other files in the folder are left alone, including temporary ones, whose names end in
    // ".tmp".
    if (!name.starts_with("navmesh-") || !name.ends_with(".bin")) continue;
    const auto written = std::filesystem::last_write_time(it->path(), ec);
    if (!ec) files.emplace_back(written, it->path());
    // A file whose time can't be read is skipped; without the reset its error would end the loop.
    ec.clear();
  }
  if (files.size() <= kKeptCacheFiles) return;
  // Newest first, so the files from index 8 on are the oldest: of ten, the last two are removed.
  std::sort(files.begin(), files.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });
  for (std::size_t i = kKeptCacheFiles; i < files.size(); ++i)
    std::filesystem::remove(files[i].second, ec);
}

}  // namespace

std::filesystem::path NavCachePath(const std::filesystem::path& directory, std::uint64_t key) {
  char name[40];
  // Sixteen padded hex digits give 28 characters, well within the buffer. PruneCacheFolder
  // recognises files by this prefix and suffix, so they must match.
  std::snprintf(name, sizeof name, "navmesh-%016llx.bin", static_cast<unsigned long long>(key));
  return directory / name;
}

bool WriteNavCache(const std::filesystem::path& file, std::uint64_t key, const dtNavMesh& mesh,
                   std::string& error) {
  // Collected first because the header in front needs their count, size and checksum.
  ByteWriter tiles;
  std::uint32_t count = 0;
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh.getTile(i);
    // The mesh has a slot for every tile it could hold; empty ones have no header.
    if (!tile || !tile->header || tile->dataSize <= 0) continue;
    tiles.Put(static_cast<std::uint32_t>(tile->dataSize));
    tiles.PutBytes(tile->data, static_cast<std::size_t>(tile->dataSize));
    ++count;
  }
  // The header comes to 72 bytes, in the order ReadNavCache expects.
  ByteWriter head;
  head.PutBytes(reinterpret_cast<const unsigned char*>(kMagic), sizeof kMagic);
  head.Put(kFormat);
  head.Put(static_cast<std::uint32_t>(DT_NAVMESH_VERSION));
  head.Put(key);
  PutParams(head, *mesh.getParams());
  head.Put(count);
  head.Put(static_cast<std::uint64_t>(tiles.bytes.size()));
  head.Put(Checksum(tiles.bytes.data(), tiles.bytes.size()));

  std::error_code ec;
  // An error here isn't reported on its own; it shows up as a failed write below.
  std::filesystem::create_directories(file.parent_path(), ec);
  std::filesystem::path temp = file;
  temp += ".tmp";
  {
    // The enclosing block closes the stream before the rename.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(head.bytes.data()),
              static_cast<std::streamsize>(head.bytes.size()));
    out.write(reinterpret_cast<const char*>(tiles.bytes.data()),
              static_cast<std::streamsize>(tiles.bytes.size()));
    // The stream keeps its failed state, so this one test covers the open and both writes as well.
    if (!out.flush()) {
      error = "cannot write " + temp.string();
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    // The message is built before the cleanup, which overwrites `ec`.
    error = "cannot replace " + file.string() + ": " + ec.message();
    std::filesystem::remove(temp, ec);
    return false;
  }
  PruneCacheFolder(file.parent_path());
  return true;
}

NavCacheResult ReadNavCache(const std::filesystem::path& file, std::uint64_t key) {
  // Opened at the end so that tellg gives the file's size.
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  // A default result means Missing, which sets an absent file apart from a damaged one.
  if (!in) return {};
  std::vector<unsigned char> bytes(static_cast<std::size_t>(in.tellg()));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
    return Unusable("it cannot be read");
  ByteReader r(bytes.data(), bytes.size());
  const unsigned char* magic = r.Take(sizeof kMagic);
  std::uint32_t format = 0, detour = 0, count = 0;
  std::uint64_t stored_key = 0, payload = 0, checksum = 0;
  dtNavMeshParams params{};
  if (!magic || std::memcmp(magic, kMagic, sizeof kMagic) != 0 || !r.Get(format) ||
      format != kFormat || !r.Get(detour) ||
      detour != static_cast<std::uint32_t>(DT_NAVMESH_VERSION))
    return Unusable("it is not a navigation cache of this version");
  if (!r.Get(stored_key) || stored_key != key) return Unusable("it was built from other inputs");
  if (!GetParams(r, params) || !r.Get(count) || !r.Get(payload) || !r.Get(checksum) ||
      payload != r.remaining())
    return Unusable("it is truncated");
  // The payload is known to equal what remains, so it starts where the reader now stands. The sum
  // covers the tiles alone; the grid values from the header are judged by PlausibleGrid.
  if (Checksum(bytes.data() + (bytes.size() - payload), payload) != checksum)
    return Unusable("its checksum does not match");
  return LoadTiles(r, params, count);
}

}  // namespace ark
