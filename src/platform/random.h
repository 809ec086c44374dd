#pragma once
// Seedable uniform random numbers; the same seed gives the same sequence on every run.

#include <cstdint>
#include <random>

#include "platform/math.h"

namespace ark {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { Seed(seed); }
  void Seed(std::uint64_t seed);

  /// Integer in [min, max): max is excluded; returns min when max <= min.
  int Range(int min, int max);
  /// Float in [min, max], both included.
  float Range(float min, float max);
  /// Float in [0, 1].
  float value();
  /// A point uniformly distributed inside the sphere of radius 1.
  Vec3 insideUnitSphere();

 private:
  std::uint64_t NextBits();
  std::mt19937_64 engine_;
};

}  // namespace ark
