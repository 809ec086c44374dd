#include "engine/navigation/nav_cache.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

#include "engine/navigation/nav_hash.h"

namespace ark {
namespace {

constexpr char kMagic[8] = {'A', 'R', 'K', 'N', 'A', 'V', 'M', '1'};
constexpr std::uint32_t kFormat = 1;

class ByteWriter {
 public:
  template <class T>
  void Put(const T& value) {
    const auto* p = reinterpret_cast<const unsigned char*>(&value);
    bytes.insert(bytes.end(), p, p + sizeof(T));
  }
  void PutBytes(const unsigned char* p, std::size_t n) { bytes.insert(bytes.end(), p, p + n); }
  std::vector<unsigned char> bytes;
};

class ByteReader {
 public:
  ByteReader(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}
  template <class T>
  bool Get(T& value) {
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

void PutParams(ByteWriter& w, const dtNavMeshParams& p) {
  for (float f : p.orig) w.Put(f);
  w.Put(p.tileWidth);
  w.Put(p.tileHeight);
  w.Put(p.maxTiles);
  w.Put(p.maxPolys);
}

bool GetParams(ByteReader& r, dtNavMeshParams& p) {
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

/// Adds the tiles that follow the header to a mesh made with `params`.
NavCacheResult LoadTiles(ByteReader& r, const dtNavMeshParams& params, std::uint32_t count) {
  NavMeshPtr mesh(dtAllocNavMesh());
  if (!mesh || dtStatusFailed(mesh->init(&params))) return Unusable("its tile grid is invalid");
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint32_t size = 0;
    const unsigned char* bytes = nullptr;
    if (!r.Get(size) || size < sizeof(dtMeshHeader) || !(bytes = r.Take(size)))
      return Unusable("tile " + std::to_string(i) + " is truncated");
    auto* data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
    if (!data) return Unusable("out of memory");
    std::memcpy(data, bytes, size);
    if (dtStatusFailed(
            mesh->addTile(data, static_cast<int>(size), DT_TILE_FREE_DATA, 0, nullptr))) {
      dtFree(data);
      return Unusable("tile " + std::to_string(i) + " was refused");
    }
  }
  if (r.remaining() != 0) return Unusable("it has trailing bytes");
  NavCacheResult result;
  result.outcome = NavCacheRead::Loaded;
  result.mesh = std::move(mesh);
  result.tiles = static_cast<int>(count);
  return result;
}

}  // namespace

std::filesystem::path NavCachePath(const std::filesystem::path& directory, std::uint64_t key) {
  char name[40];
  std::snprintf(name, sizeof name, "navmesh-%016llx.bin", static_cast<unsigned long long>(key));
  return directory / name;
}

bool WriteNavCache(const std::filesystem::path& file, std::uint64_t key, const dtNavMesh& mesh,
                   std::string& error) {
  ByteWriter tiles;
  std::uint32_t count = 0;
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh.getTile(i);
    if (!tile || !tile->header || tile->dataSize <= 0) continue;
    tiles.Put(static_cast<std::uint32_t>(tile->dataSize));
    tiles.PutBytes(tile->data, static_cast<std::size_t>(tile->dataSize));
    ++count;
  }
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
  std::filesystem::create_directories(file.parent_path(), ec);
  std::filesystem::path temp = file;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(head.bytes.data()),
              static_cast<std::streamsize>(head.bytes.size()));
    out.write(reinterpret_cast<const char*>(tiles.bytes.data()),
              static_cast<std::streamsize>(tiles.bytes.size()));
    if (!out.flush()) {
      error = "cannot write " + temp.string();
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    error = "cannot replace " + file.string() + ": " + ec.message();
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

NavCacheResult ReadNavCache(const std::filesystem::path& file, std::uint64_t key) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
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
  if (Checksum(bytes.data() + (bytes.size() - payload), payload) != checksum)
    return Unusable("its checksum does not match");
  return LoadTiles(r, params, count);
}

}  // namespace ark
