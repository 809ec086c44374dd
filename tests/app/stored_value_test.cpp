/*
 * Checks how stored preferences are read back, compared with text written in a script, and parsed
 * from a key=kind:value setting. A value is a 32-bit integer, a float or a text, and the stored
 * kind decides how the written text is understood. Equality is strict about that kind while
 * ordering works on numbers, so each has its own table of cases.
 */
#include "app/stored_value.h"

#include <gtest/gtest.h>

#include "app/script_arguments.h"
#include "engine/store/sqlite_store.h"
#include "platform/log.h"
#include "support/temp_dir.h"

namespace ark {
namespace {

TEST(StoredValue, ReadsTheKindItWasStoredWith) {
  TempDir dir;
  LogCapture quiet;
  SqliteStore store(dir.path());
  // The number 1 goes in both as an integer and as a float, and digits go in as text, so a reader
  // that guessed the kind from the value would fail.
  store.SetInt("zero", 0);
  store.SetInt("one", 1);
  store.SetFloat("half", 0.5f);
  store.SetFloat("float_one", 1.0f);
  store.SetString("empty", "");
  store.SetString("digits", "12");
  using script::PrefValue;
  EXPECT_EQ(ReadStoredValue(store, "zero"), PrefValue(std::int32_t{0}));
  EXPECT_EQ(ReadStoredValue(store, "one"), PrefValue(std::int32_t{1}));
  EXPECT_EQ(ReadStoredValue(store, "half"), PrefValue(0.5f));
  EXPECT_EQ(ReadStoredValue(store, "float_one"), PrefValue(1.0f));
  // An empty text is a value in its own right, unlike the absent key below, which reads as
  // nullopt.
  EXPECT_EQ(ReadStoredValue(store, "empty"), PrefValue(std::string()));
  EXPECT_EQ(ReadStoredValue(store, "digits"), PrefValue(std::string("12")));
  EXPECT_EQ(ReadStoredValue(store, "absent"), std::nullopt);
}

TEST(StoredValue, WrittenValueIsComparedByTheStoredKind) {
  using script::PrefValue;
  struct Case {
    PrefValue stored;
    const char* written;
    bool matches;
  };
  // An integer needs text that is wholly an integer, so 5.0 and 05x fail against 5. The float
  // tolerance grows with the value: 0.1 off passes at 1000000, while 0.0001 off fails at 0.1.
  const Case cases[] = {
      {std::int32_t{5}, "5", true},
      {std::int32_t{5}, "5.0", false},
      {std::int32_t{5}, "05x", false},
      {std::int32_t{-3}, "-3", true},
      {0.1f, "0.1", true},
      {0.1f, "0.10000001", true},
      {0.1f, "0.1001", false},
      {2.0f, "2", true},
      {1e6f, "1000000.1", true},
      {0.5f, "half", false},
      {std::string("5"), "5", true},
      {std::string("5"), "5.0", false},
      {std::string(""), "", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StoredValueMatches(c.stored, c.written), c.matches)
        << DescribeStoredValue(c.stored) << " vs " << c.written;
}

TEST(StoredValue, OrderingComparesNumbersAndNeverHoldsForTexts) {
  using script::CompareOp;
  using script::PrefValue;
  struct Case {
    PrefValue stored;
    CompareOp op;
    const char* written;
    bool holds;
  };
  // Ordering compares numbers, so the integer 5 is below 5.5. NotEqual follows the stricter
  // equality: 5.0 is not integer text, so 5 != 5.0 holds.
  const Case cases[] = {
      {std::int32_t{5}, CompareOp::Less, "5.5", true},
      {std::int32_t{5}, CompareOp::GreaterEqual, "5", true},
      {std::int32_t{5}, CompareOp::Greater, "5", false},
      {0.25f, CompareOp::LessEqual, "0.25", true},
      {std::int32_t{5}, CompareOp::NotEqual, "5.0", true},  // != is the negation of ==
      {std::string("b"), CompareOp::Greater, "a", false},
      {std::string("b"), CompareOp::NotEqual, "a", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StoredValueCompares(c.stored, c.op, c.written), c.holds)
        << DescribeStoredValue(c.stored) << " " << CompareOpText(c.op) << " " << c.written;
}

TEST(StoredValue, PresetPrefSplitsAtTheFirstEqualsAndTheKindAtTheNextColon) {
  std::string error;
  const auto coins = ParsePresetPref("COINSEARNED=int:1000", error);
  ASSERT_TRUE(coins) << error;
  EXPECT_EQ(coins->key, "COINSEARNED");
  EXPECT_EQ(coins->value, script::PrefValue(std::int32_t{1000}));
  // The first equals sign ends the key a:b and the next colon ends the kind; later separators stay
  // in the value x=y:z.
  const auto text = ParsePresetPref("a:b=text:x=y:z", error);
  ASSERT_TRUE(text) << error;
  EXPECT_EQ(text->key, "a:b");
  EXPECT_EQ(text->value, script::PrefValue(std::string("x=y:z")));
  const auto empty = ParsePresetPref("name=text:", error);
  ASSERT_TRUE(empty) << error;
  EXPECT_EQ(empty->value, script::PrefValue(std::string()));
  // In turn: no equals sign, an empty key, no colon after the kind, an integer without digits, and
  // an unknown kind.
  for (const char* bad : {"coins", "=int:5", "coins=int", "coins=int:", "coins=real:1"})
    EXPECT_FALSE(ParsePresetPref(bad, error)) << bad;
}

}  // namespace
}  // namespace ark
