#include "app/stored_value.h"

#include <gtest/gtest.h>

#include "engine/store/sqlite_store.h"
#include "platform/log.h"
#include "support/temp_dir.h"

namespace ark {
namespace {

TEST(StoredValue, ReadsTheKindItWasStoredWith) {
  TempDir dir;
  LogCapture quiet;
  SqliteStore store(dir.path());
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

}  // namespace
}  // namespace ark
