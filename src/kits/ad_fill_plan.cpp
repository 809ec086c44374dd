/*
 * Decides each request from the cyclic pattern, or else the rate: "--+" gives false, false, true,
 * then starts over.
 */
#include "kits/ad_fill_plan.h"

namespace ark {

AdFillPlan::AdFillPlan(std::string pattern, float rate, std::uint32_t seed)
    : pattern_(std::move(pattern)), rate_(rate), generator_(seed) {}

bool AdFillPlan::Next() {
  if (!pattern_.empty()) return pattern_[position_++ % pattern_.size()] == '+';
  if (rate_ >= 1) return true;
  return std::uniform_real_distribution<float>(0, 1)(generator_) < rate_;
}

}  // namespace ark
