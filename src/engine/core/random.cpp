#include "platform/random.h"

namespace ark {

void Random::Seed(std::uint64_t seed) {
  engine_.seed(seed);
}

std::uint64_t Random::NextBits() {
  return engine_();
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Rejection sampling keeps every value equally likely; the mapping is our own, so a seed
  // replays the same numbers whichever standard library built the game.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  std::uint64_t bits;
  do bits = NextBits();
  while (bits >= limit);
  return static_cast<int>(min + static_cast<std::int64_t>(bits % span));
}

float Random::value() {
  // 24 random bits give every representable step of [0, 1] with 1 included.
  return static_cast<float>(NextBits() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) {
  return min + (max - min) * value();
}

Vec3 Random::insideUnitSphere() {
  while (true) {
    const Vec3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

}  // namespace ark
