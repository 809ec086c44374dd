#pragma once
// The coin wallet's arithmetic, shared by everything that pays or charges.

namespace ark {

/// Adds `coins` (negative to charge) to the stored wallet and returns what was stored. The sum
/// is kept within 0 .. INT_MAX: a charge may empty the wallet but never overdraw it, and a huge
/// credit cannot wrap around.
int AddToWallet(long long coins);

}  // namespace ark
