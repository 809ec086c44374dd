#pragma once
// A fuzz input as a crafted navigation cache file: its key and checksum are made to match, as
// anyone able to write the file can, so that the tiles themselves reach the loader. Shared by
// the fuzz target and the suite that replays the inputs that once crashed it.

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/navigation/nav_hash.h"

namespace ark {

struct CraftedNavCache {
  std::vector<std::uint8_t> bytes;
  std::uint64_t key = 0;
};

inline CraftedNavCache CraftNavCache(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kKeyAt = 16;
  constexpr std::size_t kHeader = 72;  // magic, versions, key, grid, counts and checksum
  CraftedNavCache file{std::vector<std::uint8_t>(data, data + size), 0};
  if (size < kHeader) return file;
  std::memcpy(&file.key, data + kKeyAt, sizeof file.key);
  const std::uint64_t payload = size - kHeader;
  std::memcpy(file.bytes.data() + kHeader - 16, &payload, sizeof payload);
  NavHasher hash;
  hash.Add(file.bytes.data() + kHeader, payload);
  const std::uint64_t checksum = hash.value();
  std::memcpy(file.bytes.data() + kHeader - 8, &checksum, sizeof checksum);
  return file;
}

}  // namespace ark
