#pragma once
// The coin wallet: the only place coins are credited or charged. The stored balance stays
// within 0 .. INT32_MAX whatever is asked of it.

#include <cstdint>

namespace ark {

class Wallet {
 public:
  static std::int32_t Balance();
  /// Adds `coins`; the balance stops at INT32_MAX instead of wrapping. A negative amount is
  /// refused: nothing changes and false is returned.
  static bool Credit(std::int64_t coins);
  /// Takes `coins` when the balance covers them; a charge that would overdraw, or a negative
  /// amount, is refused: nothing changes and false is returned.
  static bool Charge(std::int64_t coins);
  /// Takes a penalty of `coins`, or the whole balance when it holds less; returns what is left.
  /// A negative penalty takes nothing.
  static std::int32_t Forfeit(std::int64_t coins);
};

}  // namespace ark
