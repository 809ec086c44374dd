#include "state/Wallet.h"

#include <algorithm>
#include <limits>

#include "state/PrefsManager.h"

namespace ark {

int AddToWallet(long long coins) {
  const long long sum = PrefsManager::GetCoinsValue() + coins;
  const int stored =
      static_cast<int>(std::clamp<long long>(sum, 0, std::numeric_limits<int>::max()));
  PrefsManager::SetCoinsValue(stored);
  return stored;
}

}  // namespace ark
