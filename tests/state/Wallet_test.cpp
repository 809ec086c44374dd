/*
 * Checks the coin balance rules with tables of cases: a refused credit or charge leaves the
 * balance as it was, while a forfeit takes what there is. Each case writes its starting balance
 * through PrefsManager, makes one call and reads the balance back from the same temporary store.
 */
#include "state/Wallet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "state/PrefsManager.h"
#include "support/temp_prefs.h"

namespace ark {
namespace {

constexpr std::int32_t kTop = std::numeric_limits<std::int32_t>::max();

class WalletTest : public testing::Test {
 protected:
  TempPrefs prefs_;
};

TEST_F(WalletTest, CreditsSaturateAndChargesNeverOverdraw) {
  enum class Op { Credit, Charge };
  const struct {
    const char* name;
    std::int32_t balance;
    Op op;
    // 64 bits wide so that 3 * kTop fits; the sum must be capped before it is narrowed to the
    // 32-bit balance.
    std::int64_t coins;
    bool accepted;
    std::int32_t after;
  } cases[] = {
      {"credit", 100, Op::Credit, 50, true, 150},
      {"credit near the top saturates", kTop - 10, Op::Credit, 11, true, kTop},
      {"credit far beyond the top saturates", kTop - 10, Op::Credit, 3LL * kTop, true, kTop},
      {"negative credit refused", 100, Op::Credit, -1, false, 100},
      {"charge equal to the balance empties it", 100, Op::Charge, 100, true, 0},
      {"charge one short is refused", 99, Op::Charge, 100, false, 99},
      {"negative charge refused", 100, Op::Charge, -5, false, 100},
      {"charge of nothing", 0, Op::Charge, 0, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PrefsManager::SetCoinsValue(c.balance);
    const bool accepted = c.op == Op::Credit ? Wallet::Credit(c.coins) : Wallet::Charge(c.coins);
    EXPECT_EQ(accepted, c.accepted);
    EXPECT_EQ(Wallet::Balance(), c.after);
  }
}

// The result is the balance left, not the amount taken: 100 less 300 gives 0, where a charge would
// be refused. A negative penalty changes nothing.
TEST_F(WalletTest, AForfeitTakesAtMostTheBalance) {
  const struct {
    std::int32_t balance;
    std::int64_t penalty;
    std::int32_t after;
  } cases[] = {{1000, 300, 700}, {100, 300, 0}, {0, 300, 0}, {100, -300, 100}};
  for (const auto& c : cases) {
    PrefsManager::SetCoinsValue(c.balance);
    EXPECT_EQ(Wallet::Forfeit(c.penalty), c.after) << c.balance << " less " << c.penalty;
    EXPECT_EQ(PrefsManager::GetCoinsValue(), c.after);
  }
}

}  // namespace
}  // namespace ark
