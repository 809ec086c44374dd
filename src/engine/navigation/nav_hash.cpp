#include "engine/navigation/nav_hash.h"

#include <cstring>

namespace ark {
namespace {

constexpr std::uint64_t kMultiplier = 0xFF51AFD7ED558CCDull;

std::uint64_t Mix(std::uint64_t h) {
  h ^= h >> 33;
  h *= kMultiplier;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  return h ^ (h >> 33);
}

}  // namespace

void NavHasher::Add(const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  length_ += size;
  // Eight bytes at a time; the tail is padded with zeros (the length tells streams apart).
  for (; size >= 8; bytes += 8, size -= 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes, 8);
    state_ = (state_ ^ word) * kMultiplier + 0x2545F4914F6CDD1Dull;
    state_ ^= state_ >> 29;
  }
  if (size > 0) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, size);
    state_ = (state_ ^ word) * kMultiplier + 0x2545F4914F6CDD1Dull;
    state_ ^= state_ >> 29;
  }
}

std::uint64_t NavHasher::value() const {
  return Mix(state_ ^ Mix(length_));
}

}  // namespace ark
