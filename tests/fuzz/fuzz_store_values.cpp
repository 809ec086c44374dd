// The store's value loader: rows of any kind, type and value in an otherwise sound file load
// as values or read as absent, never a crash or a moved file.
//
// The input is a list of rows: a byte choosing the kind, a byte choosing the value's type, a
// length byte, then the key and value bytes.

#include <sqlite3.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/store/sqlite_store.h"
#include "platform/log.h"

namespace {

class Silent : public ark::LogSink {
 public:
  void Write(ark::LogLevel, std::string_view) override {}
};

const char* const kKinds[] = {"integer", "float", "text", "other"};

void BindValue(sqlite3_stmt* insert, int type, const std::uint8_t* value, std::size_t length) {
  std::int64_t integer = 0;
  double real = 0;
  std::memcpy(&integer, value, std::min(length, sizeof integer));
  std::memcpy(&real, value, std::min(length, sizeof real));
  switch (type % 5) {
    case 0:
      sqlite3_bind_int64(insert, 3, integer);
      break;
    case 1:
      sqlite3_bind_double(insert, 3, real);
      break;
    case 2:
      sqlite3_bind_text(insert, 3, reinterpret_cast<const char*>(value), static_cast<int>(length),
                        SQLITE_TRANSIENT);
      break;
    case 3:
      sqlite3_bind_blob(insert, 3, value, static_cast<int>(length), SQLITE_TRANSIENT);
      break;
    default:
      sqlite3_bind_null(insert, 3);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Silent silent;
  ark::Log::SetSink(&silent);
  static const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("fuzz-store-" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  { ark::SqliteStore fresh(folder); }
  sqlite3* db = nullptr;
  sqlite3_open((folder / ark::SqliteStore::kFileName).c_str(), &db);
  sqlite3_exec(db, "PRAGMA ignore_check_constraints = ON; BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs VALUES (?1, ?2, ?3)", -1, &insert, nullptr);
  for (std::size_t at = 0; at + 3 <= size;) {
    const int kind = data[at] % 4;
    const int type = data[at + 1];
    const std::size_t length = std::min<std::size_t>(data[at + 2], size - at - 3);
    const std::uint8_t* bytes = data + at + 3;
    const std::size_t key_length = length / 2;
    sqlite3_bind_text(insert, 1, reinterpret_cast<const char*>(bytes), static_cast<int>(key_length),
                      SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 2, kKinds[kind], -1, SQLITE_STATIC);
    BindValue(insert, type, bytes + key_length, length - key_length);
    sqlite3_step(insert);
    sqlite3_reset(insert);
    at += 3 + length;
  }
  sqlite3_finalize(insert);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  ark::SqliteStore store(folder);
  if (!store.persistent()) __builtin_trap();  // a sound file with odd values is never moved
  for (const auto& [key, value] : store.Entries()) (void)store.HasKey(key);
  return 0;
}
