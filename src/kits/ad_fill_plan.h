#pragma once
// Outcomes of the simulated network's requests: a cyclic pattern of '+' and '-', or, with no
// pattern, draws against a success rate from a seeded generator so that runs replay.

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

namespace ark {

class AdFillPlan {
 public:
  AdFillPlan() = default;
  AdFillPlan(std::string pattern, float rate, std::uint32_t seed);

  /// True when the next request succeeds.
  bool Next();

 private:
  std::string pattern_;
  float rate_ = 1;
  std::size_t position_ = 0;
  std::mt19937 generator_;
};

}  // namespace ark
