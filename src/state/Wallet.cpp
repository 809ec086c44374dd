/*
 * Keeps no balance of its own: each call reads and writes PrefsManager, clamping both ways so that
 * a stored value out of range still reads as a legal one.
 */
#include "state/Wallet.h"

#include <algorithm>
#include <limits>

#include "state/PrefsManager.h"

namespace ark {

namespace {
constexpr std::int64_t kMost = std::numeric_limits<std::int32_t>::max();

void Store(std::int64_t balance) {
  PrefsManager::SetCoinsValue(
      static_cast<std::int32_t>(std::clamp<std::int64_t>(balance, 0, kMost)));
}
}  // namespace

std::int32_t Wallet::Balance() {
  return std::clamp(PrefsManager::GetCoinsValue(), 0, static_cast<int>(kMost));
}

bool Wallet::Credit(std::int64_t coins) {
  if (coins < 0) return false;
  // Capping `coins` first keeps the 64-bit sum from overflowing; Store then clamps the sum.
  Store(Balance() + std::min(coins, kMost));
  return true;
}

bool Wallet::Charge(std::int64_t coins) {
  if (coins < 0 || coins > Balance()) return false;
  Store(Balance() - coins);
  return true;
}

std::int32_t Wallet::Forfeit(std::int64_t coins) {
  // With 30 held, a penalty of 50 takes 30.
  Store(Balance() - std::clamp<std::int64_t>(coins, 0, Balance()));
  return Balance();
}

}  // namespace ark
