/*
 * Tests SqliteStore against real files in temporary directories: values are written, the store is
 * closed by leaving a scope, and a new store on the same directory shows what reached the disk.
 * The closing matters, since a second store on a file still in use keeps its values in memory
 * only. Helpers create the trouble a store must survive, among them overwritten pages, a file size
 * limit standing in for a full disk, a read-only mount and a killed writer. Log lines are checked
 * along with the values, because the store reports failures there and carries on.
 */
#include "engine/store/sqlite_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <variant>
#include <vector>

#include "platform/log.h"
#include "support/temp_dir.h"

namespace ark {
namespace {

namespace fs = std::filesystem;
using Value = std::variant<std::int32_t, float, std::string>;

// The tests' own pair of key and value. The store's type has the same name one namespace further
// out, so tests that need that one write ark::StoredValue.
struct StoredValue {
  std::string key;
  Value value;
};

// Holds the edges of the three kinds. SQLite turns a NaN bound as a real into NULL, so that entry
// is lost unless the store treats it specially. The text with a nul inside gives its length of 3,
// because a string built from the bare literal would end after the "a". The empty key is a valid
// key too.
const std::vector<StoredValue>& ValuesOfEveryKind() {
  static const std::vector<StoredValue> values = {
      {"COINSEARNED", 1250},
      {"lowest", std::numeric_limits<std::int32_t>::min()},
      {"highest", std::numeric_limits<std::int32_t>::max()},
      {"FuelCapacity", 37.25f},
      {"negative", -0.5f},
      {"tiny", std::numeric_limits<float>::denorm_min()},
      {"infinite", std::numeric_limits<float>::infinity()},
      {"not a number", std::numeric_limits<float>::quiet_NaN()},
      {"Mode", std::string("challange")},
      {"empty text", std::string()},
      {"unicode", std::string("Z\xC3\xBCrich \xE2\x9C\x93")},
      {"embedded nul", std::string("a\0b", 3)},
      {"", 7},
      {"player12", 1},
  };
  return values;
}

// The store holds exactly `expected`: read as its own kind it comes back unchanged, read as
// either other kind the default comes back.
void ExpectHolds(const SqliteStore& store, const StoredValue& expected) {
  SCOPED_TRACE("key \"" + expected.key + "\"");
  EXPECT_TRUE(store.HasKey(expected.key));
  // None of the three defaults occurs among the stored values, so getting one back proves that the
  // store found no value of that kind.
  const std::int32_t int_default = -99;
  const float float_default = -99.5f;
  const std::string text_default = "default";
  if (const auto* integer = std::get_if<std::int32_t>(&expected.value)) {
    EXPECT_EQ(store.GetInt(expected.key, int_default), *integer);
  } else {
    // Kinds are not converted into one another: 37.25 read as an integer gives -99, not 37.
    EXPECT_EQ(store.GetInt(expected.key, int_default), int_default);
  }
  if (const auto* real = std::get_if<float>(&expected.value)) {
    const float stored = store.GetFloat(expected.key, float_default);
    // NaN is unequal to itself, so EXPECT_EQ would fail even for a value that came back correctly.
    if (std::isnan(*real)) {
      EXPECT_TRUE(std::isnan(stored));
    } else {
      EXPECT_EQ(stored, *real);
    }
  } else {
    EXPECT_EQ(store.GetFloat(expected.key, float_default), float_default);
  }
  if (const auto* text = std::get_if<std::string>(&expected.value)) {
    EXPECT_EQ(store.GetString(expected.key, text_default), *text);
  } else {
    EXPECT_EQ(store.GetString(expected.key, text_default), text_default);
  }
}

void Write(SqliteStore& store, const StoredValue& entry) {
  std::visit(
      [&](const auto& value) {
        using T = std::decay_t<decltype(value)>;
        // The branches are chosen at compile time because a plain if would have to compile all
        // three calls for each type, and a string cannot be passed to SetInt.
        if constexpr (std::is_same_v<T, std::int32_t>) store.SetInt(entry.key, value);
        if constexpr (std::is_same_v<T, float>) store.SetFloat(entry.key, value);
        if constexpr (std::is_same_v<T, std::string>) store.SetString(entry.key, value);
      },
      entry.value);
}

// Reads bytes unchanged, including whitespace and nuls. A file that cannot be opened gives an
// empty string and no failure, so a comparison of two missing files would succeed.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The damaged files moved aside in `directory`, without their logs.
std::vector<fs::path> DamagedFiles(const fs::path& directory) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(directory)) {
    const std::string name = entry.path().filename().string();
    // A damaged file is moved together with its "-wal" and "-shm" companions. Skipping those makes
    // the size of the result the number of damaged stores.
    if (name.starts_with("prefs.sqlite3.damaged-") && !name.ends_with("-wal") &&
        !name.ends_with("-shm"))
      found.push_back(entry.path());
  }
  return found;
}

TEST(SqliteStore, ValuesOfEveryKindSurviveReopening) {
  TempDir dir;
  {
    // The block ends the first store before the second one opens the file. The checks inside it
    // show what the running store answers, those after it what was saved.
    SqliteStore store(dir.path());
    ASSERT_TRUE(store.persistent());
    for (const StoredValue& entry : ValuesOfEveryKind()) Write(store, entry);
    for (const StoredValue& entry : ValuesOfEveryKind()) ExpectHolds(store, entry);
  }
  SqliteStore reopened(dir.path());
  for (const StoredValue& entry : ValuesOfEveryKind()) ExpectHolds(reopened, entry);
  EXPECT_FALSE(reopened.HasKey("never written"));
  EXPECT_EQ(reopened.GetInt("never written", 4), 4);
}

TEST(SqliteStore, AWriteOfAnotherKindReplacesTheValue) {
  TempDir dir;
  {
    SqliteStore store(dir.path());
    store.SetInt("selectMode", 2);
    store.SetString("selectMode", "snow");
    ExpectHolds(store, {"selectMode", std::string("snow")});
    // Text replaces a number and a float replaces the text. ExpectHolds then also proves that
    // neither earlier kind can still be read under the key.
    store.SetFloat("selectMode", 0.25f);
  }
  ExpectHolds(SqliteStore(dir.path()), {"selectMode", 0.25f});
}

TEST(SqliteStore, DeletionsLast) {
  TempDir dir;
  {
    SqliteStore store(dir.path());
    for (const StoredValue& entry : ValuesOfEveryKind()) Write(store, entry);
    store.DeleteKey("Mode");
    // Deleting a key that does not exist must be accepted without effect.
    store.DeleteKey("never written");
    EXPECT_FALSE(store.HasKey("Mode"));
    EXPECT_EQ(store.GetString("Mode", "free"), "free");
  }
  {
    SqliteStore store(dir.path());
    EXPECT_FALSE(store.HasKey("Mode"));
    ExpectHolds(store, {"COINSEARNED", 1250});
    // The wipe is checked twice, here in the store that did it and below in a new one, and the
    // store must still take new values afterwards.
    store.DeleteAll();
    for (const StoredValue& entry : ValuesOfEveryKind()) EXPECT_FALSE(store.HasKey(entry.key));
  }
  SqliteStore store(dir.path());
  for (const StoredValue& entry : ValuesOfEveryKind()) EXPECT_FALSE(store.HasKey(entry.key));
  store.SetInt("COINSEARNED", 5);
  ExpectHolds(store, {"COINSEARNED", 5});
}

TEST(SqliteStore, CreatesItsDirectory) {
  TempDir dir;
  // Neither of the two directory levels exists yet, so the store has to create the whole path.
  const fs::path nested = dir.path() / "share" / "ark-hauler";
  {
    SqliteStore store(nested);
    EXPECT_TRUE(store.persistent());
    EXPECT_EQ(store.file(), nested / "prefs.sqlite3");
    store.SetInt("COINSEARNED", 3);
  }
  EXPECT_EQ(SqliteStore(nested).GetInt("COINSEARNED", 0), 3);
}

struct DamagedFileCase {
  const char* name;
  // Spoils the file of a store in the directory.
  std::function<void(const fs::path& file)> spoil;
};

// A store of 60 values whose file then has one page overwritten with garbage: page 1 after
// the 100-byte file header holds the schema, page 2 the table.
void WriteStoreAndSpoilPage(const fs::path& file, size_t page) {
  {
    // The store is closed before its file is read, so that SQLite has copied the log into the main
    // file and the pages to spoil are really there.
    SqliteStore store(file.parent_path());
    for (int i = 0; i < 60; ++i) store.SetInt("key" + std::to_string(i), i);
  }
  std::string bytes = ReadFile(file);
  ASSERT_GE(bytes.size(), 100u);
  // An SQLite header holds the page size in bytes 16 and 17, high byte first: 0x10 0x00 gives 16 *
  // 256 + 0 = 4096. The casts keep bytes above 127 from counting as negative.
  const size_t page_size =
      static_cast<unsigned char>(bytes[16]) * 256u + static_cast<unsigned char>(bytes[17]);
  // With pages of 4096 bytes, page 1 is spoiled from 100 to 4095 and page 2 from 4096 to 8191.
  // Keeping the first 100 bytes leaves a file that still looks like an SQLite database, so the
  // damage shows only when its content is read.
  const size_t begin = page == 1 ? 100 : (page - 1) * page_size;
  ASSERT_GE(bytes.size(), page * page_size);
  for (size_t i = begin; i < page * page_size; ++i) bytes[i] = static_cast<char>(0xA5);
  WriteFile(file, bytes);
}

// Makes a perfectly readable database whose table has the expected name but other columns. The
// store has to treat it like a damaged file, although SQLite itself finds no error in it.
void CreateTableOfAnotherShape(const fs::path& file) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, "CREATE TABLE prefs (name, score)", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
}

class SqliteStoreDamagedFile : public testing::TestWithParam<DamagedFileCase> {};

TEST_P(SqliteStoreDamagedFile, IsMovedAsideAndAFreshStoreWorks) {
  TempDir dir;
  const fs::path file = dir.path() / "prefs.sqlite3";
  GetParam().spoil(file);
  // Read before the store opens the file, for the comparison with the copy moved aside.
  const std::string damaged_bytes = ReadFile(file);
  {
    LogCapture log;
    SqliteStore store(dir.path());
    EXPECT_TRUE(store.persistent());
    EXPECT_TRUE(log.ContainsError(file.string())) << "the error names the file";
    EXPECT_TRUE(log.ContainsError("starts from default values"));
    // The two spoiled-page cases once held key1 = 1, so the default shows that nothing was carried
    // over from the damaged file.
    EXPECT_EQ(store.GetInt("key1", -1), -1);
    store.SetInt("COINSEARNED", 500);
  }
  const std::vector<fs::path> aside = DamagedFiles(dir.path());
  ASSERT_EQ(aside.size(), 1u);
  // Compared inside EXPECT_TRUE so that a failure does not print kilobytes of binary data.
  EXPECT_TRUE(ReadFile(aside[0]) == damaged_bytes) << "the damaged file is kept as it was";

  LogCapture log;
  SqliteStore reopened(dir.path());
  EXPECT_EQ(reopened.GetInt("COINSEARNED", 0), 500);
  // The second start must find the fresh file in order. A replacement that was itself taken for
  // damaged would lose the player's values at each start.
  EXPECT_FALSE(log.ContainsError("damaged"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SqliteStoreDamagedFile,
    testing::Values(DamagedFileCase{"Garbage",
                                    [](const fs::path& file) {
                                      std::string garbage;
                                      // The cast keeps the low byte, so i = 37 gives 259 - 256 =
                                      // 3. The bytes begin 0, 7, 14, which is not the text an
                                      // SQLite file starts with.
                                      for (int i = 0; i < 10000; ++i)
                                        garbage += static_cast<char>(i * 7);
                                      WriteFile(file, garbage);
                                    }},
                    DamagedFileCase{"CorruptSchema",
                                    [](const fs::path& file) { WriteStoreAndSpoilPage(file, 1); }},
                    DamagedFileCase{"CorruptTable",
                                    [](const fs::path& file) { WriteStoreAndSpoilPage(file, 2); }},
                    DamagedFileCase{"ForeignTable", CreateTableOfAnotherShape}),
    [](const testing::TestParamInfo<DamagedFileCase>& info) { return info.param.name; });

TEST(SqliteStore, MovesTheLogsOfADamagedFileAlongWithIt) {
  TempDir dir;
  const fs::path file = dir.path() / "prefs.sqlite3";
  WriteFile(file, std::string(8192, 'x'));
  // SQLite finds a log by the name of its database. Left in place, these two would lie beside the
  // fresh prefs.sqlite3 and pass for its own.
  WriteFile(dir.path() / "prefs.sqlite3-wal", "stale log");
  WriteFile(dir.path() / "prefs.sqlite3-shm", "stale index");
  LogCapture log;
  SqliteStore store(dir.path());
  store.SetInt("COINSEARNED", 1);

  const std::vector<fs::path> aside = DamagedFiles(dir.path());
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadFile(fs::path(aside[0].string() + "-wal")), "stale log");
  EXPECT_TRUE(fs::exists(aside[0].string() + "-shm"));
}

TEST(SqliteStore, FallsBackToMemoryWhenNoFileCanBeMade) {
  TempDir dir;
  // A regular file where a directory is needed stops the store for any user, whereas missing
  // permissions would not stop a test run as root.
  const fs::path not_a_directory = dir.path() / "occupied";
  WriteFile(not_a_directory, "a file where the data directory should be");
  LogCapture log;
  SqliteStore store(not_a_directory / "ark-hauler");
  EXPECT_FALSE(store.persistent());
  EXPECT_TRUE(log.ContainsError((not_a_directory / "ark-hauler" / "prefs.sqlite3").string()));
  EXPECT_TRUE(log.ContainsError("progress will not be kept"));
  store.SetFloat("FuelCapacity", 12.5f);
  EXPECT_EQ(store.GetFloat("FuelCapacity", 100), 12.5f);
  EXPECT_EQ(ReadFile(not_a_directory), "a file where the data directory should be");
}

TEST(SqliteStore, ASecondStoreOnTheSameFileKeepsItsValuesInMemory) {
  TempDir dir;
  SqliteStore first(dir.path());
  first.SetInt("COINSEARNED", 10);
  {
    LogCapture log;
    // The first store is still open here. The second must neither read its value of 10 nor write
    // over it, and must not mistake the busy file for a damaged one.
    SqliteStore second(dir.path());
    EXPECT_FALSE(second.persistent());
    EXPECT_TRUE(log.ContainsError("in use by another running copy of the game"));
    EXPECT_TRUE(log.ContainsError("progress will not be kept"));
    EXPECT_FALSE(second.HasKey("COINSEARNED"));
    second.SetInt("COINSEARNED", 99);
  }
  first.SetInt("COINSEARNED", 20);
  EXPECT_EQ(first.GetInt("COINSEARNED", 0), 20);
  EXPECT_TRUE(DamagedFiles(dir.path()).empty()) << "a file in use is not damaged";
}

// Makes writes that would grow any file of this process past `bytes` fail, for one scope.
class ScopedFileSizeLimit {
 public:
  explicit ScopedFileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_limit_);
    old_handler_ = signal(SIGXFSZ, SIG_IGN);  // the failed write returns EFBIG instead
    // Only the soft limit is lowered. Raising a hard limit again needs privileges, so changing it
    // would leave the process restricted after the scope. The limit applies to whatever file the
    // process writes, so the scope should hold little besides the store calls.
    const rlimit limit = {bytes, old_limit_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~ScopedFileSizeLimit() {
    // The limit goes first and the signal handler second. In the other order, a write in between
    // could still exceed the limit and SIGXFSZ would end the process.
    setrlimit(RLIMIT_FSIZE, &old_limit_);
    signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit old_limit_{};
  sighandler_t old_handler_;
};

TEST(SqliteStore, AFailedSaveKeepsTheValueForTheSessionAndIsReportedOnce) {
  TempDir dir;
  {
    SqliteStore store(dir.path());
    store.SetInt("COINSEARNED", 1);
    LogCapture log;
    {
      // The limit is the log's present size, so a change that has to be appended to the log fails,
      // while reading goes on as before.
      ScopedFileSizeLimit full_disk(fs::file_size(dir.path() / "prefs.sqlite3-wal"));
      for (int coins = 100; coins < 110; ++coins) store.SetInt("COINSEARNED", coins);
      EXPECT_EQ(store.GetInt("COINSEARNED", 0), 109);
    }
    int errors = 0;
    // The comparison counts as 0 or 1. Ten saves fail in the block, and only the first of them may
    // be reported.
    for (const LogCapture::Line& line : log.Lines())
      errors += line.level == LogLevel::Error &&
                line.text.find("cannot save COINSEARNED") != std::string::npos;
    EXPECT_EQ(errors, 1) << "one error for a run of failed saves";

    store.SetInt("COINSEARNED", 7);
    EXPECT_TRUE(log.Contains("works again"));
  }
  EXPECT_EQ(SqliteStore(dir.path()).GetInt("COINSEARNED", 0), 7);
}

TEST(SqliteStore, FailedWritesAreWrittenAgainWithTheNextWriteThatWorks) {
  TempDir dir;
  {
    SqliteStore store(dir.path());
    store.SetInt("COINSEARNED", 1);
    LogCapture log;
    {
      ScopedFileSizeLimit full_disk(fs::file_size(dir.path() / "prefs.sqlite3-wal"));
      for (int i = 0; i < 100; ++i) store.SetInt("coins" + std::to_string(i), i);
      store.DeleteKey("COINSEARNED");
      // The 100 new values and the one deletion each wait as a change of their own.
      EXPECT_EQ(store.UnsavedCount(), 101u);
    }
    EXPECT_TRUE(log.ContainsError("kept in memory and written again"));
    // One write that works must carry the whole backlog with it, the deletion included, which is
    // why the count drops from 101 to 0.
    store.SetString("Mode", "free");
    EXPECT_EQ(store.UnsavedCount(), 0u);
    EXPECT_TRUE(log.Contains("every value is saved"));
  }
  SqliteStore reopened(dir.path());
  // The default of -1 lies outside the written range 0 to 99, so a lost value cannot pass for a
  // stored one.
  for (int i = 0; i < 100; ++i) EXPECT_EQ(reopened.GetInt("coins" + std::to_string(i), -1), i);
  EXPECT_FALSE(reopened.HasKey("COINSEARNED"));
  EXPECT_EQ(reopened.GetString("Mode", ""), "free");
}

TEST(SqliteStore, TheWriteListenerHearsOfAValueOnlyOnceItIsInTheFile) {
  TempDir dir;
  SqliteStore store(dir.path());
  std::vector<std::pair<std::string, ark::StoredValue>> heard;
  store.SetWriteListener(
      [&](std::string_view key, const ark::StoredValue& value) { heard.emplace_back(key, value); });
  store.SetInt("COINSEARNED", 1);
  {
    LogCapture log;
    ScopedFileSizeLimit full_disk(fs::file_size(dir.path() / "prefs.sqlite3-wal"));
    // Fifty failed writes to one key leave one unsaved value, the last. The listener must hear
    // nothing of them now, and later only of 49.
    for (int i = 0; i < 50; ++i) store.SetInt("coins", i);
    ASSERT_EQ(store.UnsavedCount(), 1u);
  }
  store.SetString("Mode", "free");
  const std::vector<std::pair<std::string, ark::StoredValue>> expected = {
      {"COINSEARNED", 1}, {"Mode", std::string("free")}, {"coins", 49}};
  // The first entry was heard before the trouble and keeps its place. The other two arrive
  // together, and sorting puts "Mode" before "coins" because capitals come first in byte order.
  std::sort(heard.begin() + 1, heard.end());  // the late ones in the store's order
  EXPECT_EQ(heard, expected);
}

TEST(SqliteStore, AFailedWipeIsDoneAgainWithTheNextWriteThatWorks) {
  TempDir dir;
  {
    SqliteStore store(dir.path());
    for (int i = 0; i < 20; ++i) store.SetInt("coins" + std::to_string(i), i);
    {
      ScopedFileSizeLimit full_disk(fs::file_size(dir.path() / "prefs.sqlite3-wal"));
      // The order of the waiting changes matters. When they are written again the wipe must come
      // before coins3 = 33, or the new value would be deleted with the old ones. The old value 3
      // must be gone as well.
      store.DeleteAll();
      store.SetInt("coins3", 33);
      EXPECT_GT(store.UnsavedCount(), 0u);
    }
    store.SetInt("COINSEARNED", 5);
    EXPECT_EQ(store.UnsavedCount(), 0u);
  }
  SqliteStore reopened(dir.path());
  const std::vector<std::pair<std::string, ark::StoredValue>> expected = {{"COINSEARNED", 5},
                                                                          {"coins3", 33}};
  // The complete content is compared, so any of the 20 old values that survived the wipe would
  // show.
  EXPECT_EQ(reopened.Entries(), expected);
}

TEST(SqliteStore, AStoreInMemoryCountsEveryChangeAsUnsaved) {
  TempDir dir;
  WriteFile(dir.path() / "occupied", "");
  LogCapture log;
  SqliteStore store(dir.path() / "occupied");
  // Unsaved changes are counted by key: three writes to two keys make 2.
  store.SetInt("COINSEARNED", 1);
  store.SetInt("COINSEARNED", 2);
  store.SetFloat("FuelCapacity", 3);
  EXPECT_EQ(store.UnsavedCount(), 2u);
}

// A stored file whose table has a damaged leaf page while its log holds a newer change of
// another page: closing a connection on it would copy the log into the file.
void WriteStoreWithLogAndSpoilLastPage(const fs::path& file) {
  {
    SqliteStore store(file.parent_path());
    // 200 values of 40 characters take 8000 bytes for the text alone, which makes the file large
    // enough for its last 1024 bytes to lie away from the beginning of the table.
    for (int i = 0; i < 200; ++i) store.SetString("key" + std::to_string(i), std::string(40, 'v'));
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // Without this, closing the last connection would copy the log into the database and delete it,
  // and there would be no log left to test with.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  ASSERT_EQ(sqlite3_exec(db, "UPDATE prefs SET value = 'changed' WHERE key = 'key0'", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  ASSERT_GT(fs::file_size(file.string() + "-wal"), 0u);
  std::string bytes = ReadFile(file);
  // The damage is written straight into the main file after the connection is closed, so SQLite
  // knows nothing of it and the log stays as it was.
  for (size_t i = bytes.size() - 1024; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5);
  WriteFile(file, bytes);
}

TEST(SqliteStore, ADamagedFileAndItsLogAreMovedAsideExactlyAsFound) {
  TempDir dir;
  const fs::path file = dir.path() / "prefs.sqlite3";
  WriteStoreWithLogAndSpoilLastPage(file);
  const std::string damaged_bytes = ReadFile(file);
  // The log is read before the store starts, as the start itself must not change it: the store has
  // to notice the damage without letting SQLite merge the log.
  const std::string log_bytes = ReadFile(file.string() + "-wal");
  {
    LogCapture log;
    SqliteStore store(dir.path());
    EXPECT_TRUE(log.ContainsError("is damaged"));
    EXPECT_TRUE(store.persistent());
  }
  const std::vector<fs::path> aside = DamagedFiles(dir.path());
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_TRUE(ReadFile(aside[0]) == damaged_bytes) << "the damaged file is unchanged";
  EXPECT_TRUE(ReadFile(aside[0].string() + "-wal") == log_bytes) << "its log is unchanged";
}

// Two copies of the game start at once on a damaged store; each copy that says it keeps its
// values must find them at the next start.
TEST(SqliteStore, TwoCopiesStartingOnADamagedStoreKeepWhatTheyWrite) {
  // The outcome depends on how the two processes interleave, so one round proves little and the
  // race is repeated.
  for (int round = 0; round < 25; ++round) {
    TempDir dir;
    WriteFile(dir.path() / "prefs.sqlite3", std::string(8192, 'x'));
    int barrier[2];
    ASSERT_EQ(pipe(barrier), 0);
    pid_t children[2];
    for (int copy = 0; copy < 2; ++copy) {
      children[copy] = fork();
      ASSERT_GE(children[copy], 0);
      if (children[copy] != 0) continue;
      // A read on the pipe reports its end only when no process holds the writing side open. A
      // child that kept its inherited copy would make both children wait forever.
      close(barrier[1]);
      char ignored;
      if (read(barrier[0], &ignored, 1) != 0) _exit(3);
      LogCapture quiet;
      SqliteStore store(dir.path());
      // The exit code tells the parent what this copy promised: 2 means it knew its values were
      // not kept, 0 that they were.
      if (!store.persistent()) _exit(2);
      for (int i = 1; i <= 50; ++i) store.SetInt("copy" + std::to_string(copy), i);
      // Leaves without running destructors, so the store is never closed properly and the 50
      // writes must already be in the file.
      _exit(0);
    }
    close(barrier[0]);
    close(barrier[1]);  // both start now
    std::vector<int> kept;
    for (int copy = 0; copy < 2; ++copy) {
      int status = 0;
      ASSERT_EQ(waitpid(children[copy], &status, 0), children[copy]);
      ASSERT_TRUE(WIFEXITED(status));
      if (WEXITSTATUS(status) == 0) kept.push_back(copy);
    }
    LogCapture log;
    SqliteStore store(dir.path());
    for (int copy : kept)
      EXPECT_EQ(store.GetInt("copy" + std::to_string(copy), 0), 50) << "round " << round;
    // Exactly one file may have been moved aside. Two would mean that the slower copy took the
    // fresh file of the faster one for the damaged one.
    EXPECT_EQ(DamagedFiles(dir.path()).size(), 1u) << "round " << round;
  }
}

// Rows as another program or an older build may have left them.
TEST(SqliteStore, AValueOfTheWrongTypeOrRangeReadsAsAbsentWithAnError) {
  struct Row {
    const char* key;
    const char* kind;
    const char* value;  // SQL
  };
  // The first two lie just outside what an int32 holds, -2147483649 being one below the lowest.
  // 1e300 is finite as a double but beyond a float, and the remaining rows hold a type that does
  // not match their kind.
  const Row bad[] = {
      {"COINSEARNED", "integer", "3000000000"},
      {"lowest", "integer", "-2147483649"},
      {"FuelCapacity", "float", "'full'"},
      {"far", "float", "1e300"},
      {"whole", "integer", "2.5"},
      {"Mode", "text", "5"},
      {"blob", "text", "x'00ff'"},
  };
  TempDir dir;
  const fs::path file = dir.path() / "prefs.sqlite3";
  { SqliteStore(dir.path()).SetInt("good", 4); }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  for (const Row& row : bad) {
    const std::string sql = std::string("INSERT INTO prefs VALUES ('") + row.key + "', '" +
                            row.kind + "', " + row.value + ")";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  }
  sqlite3_close(db);

  LogCapture log;
  SqliteStore store(dir.path());
  EXPECT_TRUE(store.persistent());
  EXPECT_EQ(store.GetInt("good", 0), 4);
  for (const Row& row : bad) {
    EXPECT_FALSE(store.HasKey(row.key)) << row.key;
    int errors = 0;
    // The space after the key ends it, so an error about a longer key with the same beginning is
    // not counted.
    for (const LogCapture::Line& line : log.Lines())
      errors += line.level == LogLevel::Error &&
                line.text.find("value of " + std::string(row.key) + " ") != std::string::npos;
    EXPECT_EQ(errors, 1) << row.key;
  }
  // Single bad rows must not condemn the file, or the good value beside them would be lost.
  EXPECT_TRUE(DamagedFiles(dir.path()).empty());
}

// A small file system of its own, made read-only after the store was written.
class ReadOnlyMount {
 public:
  explicit ReadOnlyMount(const fs::path& point) : point_(point) {
    fs::create_directories(point);
    // Mounting needs privileges, so failure is recorded for the caller to check and not treated as
    // an error.
    mounted_ = mount("tmpfs", point.c_str(), "tmpfs", 0, "size=1m") == 0;
  }
  ~ReadOnlyMount() {
    if (mounted_) umount(point_.c_str());
  }
  bool mounted() const { return mounted_; }
  bool MakeReadOnly() {
    // The remount is refused while a file on the mount is open for writing, so stores in it must
    // be closed first.
    return mount(nullptr, point_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  }

 private:
  fs::path point_;
  bool mounted_ = false;
};

TEST(SqliteStore, AStoreInAReadOnlyPlaceIsReadAndChangesLastForTheRun) {
  TempDir dir;
  // Declared between the directory and the store on purpose: the store closes first, then this
  // unmounts, and only then is the directory removed.
  ReadOnlyMount place(dir.path() / "mnt");
  if (!place.mounted()) GTEST_SKIP() << "mounting a file system is not permitted here";
  const fs::path data = dir.path() / "mnt" / "ark-hauler";
  { SqliteStore(data).SetInt("COINSEARNED", 500); }
  ASSERT_TRUE(place.MakeReadOnly());

  LogCapture log;
  log.SetPassThrough(true);
  SqliteStore store(data);
  EXPECT_FALSE(store.persistent());
  EXPECT_EQ(store.GetInt("COINSEARNED", 0), 500);
  EXPECT_TRUE(log.ContainsError("Read-only file system")) << "the true reason";
  EXPECT_FALSE(log.ContainsError("disk I/O error"));
  EXPECT_TRUE(log.ContainsError("progress will not be kept"));
  store.SetInt("COINSEARNED", 600);
  EXPECT_EQ(store.GetInt("COINSEARNED", 0), 600);
  // Only the new change counts as unsaved. The 500 read from the file does not, although the store
  // is not persistent.
  EXPECT_EQ(store.UnsavedCount(), 1u);
}

// Sets an environment variable for one scope, restoring the previous value afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied, because setenv may overwrite the memory getenv points to. Keeping
    // it optional distinguishes a variable that was unset from one that was empty, so that either
    // is restored as it was.
    if (const char* old = std::getenv(name)) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(SqliteStore, DefaultDirectoryFollowsTheDataHome) {
  struct Case {
    const char* data_home;
    const char* home;
    std::string expected;
  };
  // Only an absolute data home is used. Unset, empty and relative ones all fall back to the home
  // directory, and with neither variable set the result is an empty path.
  const Case cases[] = {
      {"/data", "/home/ann", "/data/ark-hauler"},
      {nullptr, "/home/ann", "/home/ann/.local/share/ark-hauler"},
      {"", "/home/ann", "/home/ann/.local/share/ark-hauler"},
      {"relative/data", "/home/ann", "/home/ann/.local/share/ark-hauler"},
      {nullptr, nullptr, ""},
  };
  for (const Case& c : cases) {
    ScopedEnv data_home("XDG_DATA_HOME", c.data_home);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(SqliteStore::DefaultDirectory(), c.expected)
        << (c.data_home ? c.data_home : "(unset)") << ", " << (c.home ? c.home : "(unset)");
  }
}

// The child process: counts up from the stored counter, and after each write returns it
// reports the counter to the parent. Runs until killed.
[[noreturn]] void WriteUntilKilled(const fs::path& directory, int report_fd) {
  SqliteStore store(directory);
  for (std::int32_t counter = store.GetInt("counter", 0) + 1;; ++counter) {
    // The report follows the write and never precedes it, so a counter the parent has read stands
    // for a SetInt that had returned. Starting one above the stored value makes the numbers rise
    // across rounds.
    store.SetInt("counter", counter);
    if (write(report_fd, &counter, sizeof counter) != sizeof counter) _exit(1);
  }
}

// The last counter the child reported, reading `count` reports (all that come when `count`
// is 0, that is until the child is gone); -1 when none came.
std::int32_t ReadReports(int fd, int count) {
  std::int32_t last = -1;
  for (int n = 0; count == 0 || n < count; ++n) {
    std::int32_t counter = 0;
    // Four bytes go through a pipe in one piece, so a killed writer leaves whole counters or none.
    // Any other result of read means the child is gone.
    if (read(fd, &counter, sizeof counter) != sizeof counter) break;
    last = counter;
  }
  return last;
}

// Rounds of the kill test: ARK_KILL_ROUNDS=200 for the long run.
int KillRounds() {
  const char* rounds = std::getenv("ARK_KILL_ROUNDS");
  // Text that is not a number gives 0 from atoi, which is raised to one round so that the test
  // never passes without running.
  return rounds ? std::max(1, std::atoi(rounds)) : 30;
}

TEST(SqliteStoreCrash, AKilledProcessLosesNoAcknowledgedWrite) {
  TempDir dir;
  // The fixed seed gives the same sequence of kill points in each run, though the exact timing
  // still varies.
  std::mt19937 random(19);
  std::int32_t acknowledged = 0;
  const int rounds = KillRounds();
  for (int round = 0; round < rounds; ++round) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      WriteUntilKilled(dir.path(), fds[1]);
    }
    // The parent must give up its copy of the writing end. Otherwise reading until the child is
    // gone would never end.
    close(fds[1]);
    // Killed at a random moment: while opening, or after up to 300 acknowledged writes.
    const int reports = std::uniform_int_distribution<int>(0, 300)(random);
    std::int32_t last = reports > 0 ? ReadReports(fds[0], reports) : -1;
    if (reports == 0) usleep(std::uniform_int_distribution<unsigned>(0, 3000)(random));
    kill(child, SIGKILL);
    // Reports already in the pipe survive the child and are acknowledged writes too, so they are
    // read after the kill. With none left the result is -1 and the maximum keeps the earlier
    // value.
    last = std::max(last, ReadReports(fds[0], 0));
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own in round " << round;
    // A round that is killed before any report has last = -1, and the count from earlier rounds
    // still has to hold.
    acknowledged = std::max(acknowledged, last);

    LogCapture log;
    const SqliteStore store(dir.path());
    const std::int32_t stored = store.GetInt("counter", 0);
    EXPECT_GE(stored, acknowledged) << "round " << round;
    // The child has one write in progress at most, so if 57 was the last report, 57 or 58 may be
    // stored. Less would be a lost write, more a write that never happened.
    EXPECT_LE(stored, acknowledged + 1) << "round " << round;
    acknowledged = stored;  // a write made but not yet acknowledged may have landed
    EXPECT_FALSE(log.ContainsError("preferences")) << "round " << round;
  }
  EXPECT_TRUE(DamagedFiles(dir.path()).empty());
}

}  // namespace
}  // namespace ark
