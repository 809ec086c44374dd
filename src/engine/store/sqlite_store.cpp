#include "engine/store/sqlite_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <optional>
#include <system_error>

#include "platform/log.h"

namespace ark {
namespace {

// The value column has no declared type, so each value keeps the storage class it was bound
// with. A float NaN is stored as NULL, which SQLite makes of every NaN. The kind check is
// spelled with OR: an IN list would build a temporary index on every write, tripling its cost.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind TEXT NOT NULL CHECK (kind = 'integer' OR kind = 'float' OR kind = 'text'),"
    " value) WITHOUT ROWID";
constexpr const char* kSelectAll = "SELECT key, kind, value FROM prefs";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kDeleteKey = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";

// Indexed by the alternative of SqliteStore::Value.
constexpr std::string_view kKindNames[] = {"integer", "float", "text"};

// How long a statement waits for another connection's lock before it fails.
constexpr int kBusyTimeoutMs = 2000;

constexpr const char* kNotKept = "; progress will not be kept after the game closes";

std::string_view ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text ? std::string_view(text, sqlite3_column_bytes(statement, column))
              : std::string_view();
}

// Binds a text without copying; the caller steps the statement before the text goes away.
void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  // An empty view may have no data pointer, which SQLite would bind as NULL.
  sqlite3_bind_text(statement, index, text.empty() ? "" : text.data(),
                    static_cast<int>(text.size()), SQLITE_STATIC);
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
  std::filesystem::path result = file;
  result += suffix;
  return result;
}

std::string LocalTimestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// `file`.damaged-YYYYMMDD-HHMMSS, with a counter when a file of that name exists already.
std::filesystem::path DamagedName(const std::filesystem::path& file) {
  const std::string base = ".damaged-" + LocalTimestamp();
  std::filesystem::path name = WithSuffix(file, base);
  std::error_code error;
  for (int n = 2; std::filesystem::exists(name, error); ++n)
    name = WithSuffix(file, base + "-" + std::to_string(n));
  return name;
}

// The value of `key` when it holds a T, else the default.
template <class T>
T Read(const auto& values, std::string_view key, T default_value) {
  const auto found = values.find(key);
  if (found == values.end()) return default_value;
  const T* value = std::get_if<T>(&found->second);
  return value ? *value : default_value;
}

// The value in column 2 of a row whose kind is `kind`, or the reason it cannot be that kind.
std::optional<StoredValue> DecodeValue(sqlite3_stmt* row, std::string_view kind,
                                       std::string& problem) {
  const int type = sqlite3_column_type(row, 2);
  if (kind == kKindNames[0]) {
    const sqlite3_int64 integer = sqlite3_column_int64(row, 2);
    if (type != SQLITE_INTEGER)
      problem = "is not a whole number";
    else if (integer < std::numeric_limits<std::int32_t>::min() ||
             integer > std::numeric_limits<std::int32_t>::max())
      problem = "is out of range (" + std::to_string(integer) + ")";
    else
      return static_cast<std::int32_t>(integer);
  } else if (kind == kKindNames[1]) {
    // Every NaN is stored as NULL.
    if (type == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
    const double real = sqlite3_column_double(row, 2);
    if (type != SQLITE_FLOAT)
      problem = "is not a number";
    else if (std::isfinite(real) && std::fabs(real) > std::numeric_limits<float>::max())
      problem = "is out of range (" + std::to_string(real) + ")";
    else
      return static_cast<float>(real);
  } else if (kind == kKindNames[2]) {
    if (type == SQLITE_TEXT) return std::string(ColumnText(row, 2));
    problem = "is not a text";
  } else {
    problem = "is of an unknown kind";
  }
  return std::nullopt;
}

// A path as the file name of a URI: the characters that would start a query, a fragment or an
// escape are escaped.
std::string EscapedForUri(std::string_view path) {
  std::string escaped;
  for (const char c : path) {
    if (c == '?' || c == '#' || c == '%') {
      char code[4];
      std::snprintf(code, sizeof code, "%%%02X", static_cast<unsigned char>(c));
      escaped += code;
    } else {
      escaped += c;
    }
  }
  return escaped;
}

// An exclusive flock on a side file for one scope: two copies of the game starting at once
// check, move aside and reopen the store one after the other. Without a side file (a folder
// that cannot be written) there is nothing to move either, and no lock is needed.
class SideFileLock {
 public:
  explicit SideFileLock(const std::filesystem::path& file) {
    fd_ = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) fd_ = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return;
    while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
  ~SideFileLock() {
    if (fd_ >= 0) close(fd_);
  }
  SideFileLock(const SideFileLock&) = delete;
  SideFileLock& operator=(const SideFileLock&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace

void SqliteStore::DatabaseCloser::operator()(sqlite3* db) const {
  sqlite3_close_v2(db);
}

void SqliteStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
  sqlite3_finalize(statement);
}

SqliteStore::SqliteStore(const std::filesystem::path& directory) {
  if (directory.empty()) {
    Log::Error(std::string("preferences: no data directory is known") + kNotKept);
    return;
  }
  file_ = directory / kFileName;
  std::error_code ignored;  // a directory that cannot be made shows up as a file that cannot open
  std::filesystem::create_directories(directory, ignored);

  const SideFileLock lock(WithSuffix(file_, ".lock"));
  std::string reason;
  FileIdentity checked;
  OpenResult result = OpenFile(reason, checked);
  if (result == OpenResult::kDamaged && MoveDamagedFileAside(reason, checked)) {
    reason.clear();
    result = OpenFile(reason, checked);
  }
  if (result == OpenResult::kOpened) {
    Log::Info("preferences: " + std::to_string(values_.size()) + " values in " + file_.string());
  } else if (result == OpenResult::kReadOnly) {
    Log::Error("preferences: " + file_.string() + " can be read but not written (" + reason +
               "); its " + std::to_string(values_.size()) + " values are loaded" + kNotKept);
  } else {
    Log::Error("preferences: cannot use " + file_.string() + " (" + reason + ")" + kNotKept);
  }
}

SqliteStore::~SqliteStore() = default;

std::string SqliteStore::DefaultDirectory() {
  // Relative XDG paths are invalid and ignored.
  const char* data_home = std::getenv("XDG_DATA_HOME");
  if (data_home && data_home[0] == '/')
    return (std::filesystem::path(data_home) / "ark-hauler").string();
  const char* home = std::getenv("HOME");
  if (home && home[0] != '\0')
    return (std::filesystem::path(home) / ".local/share/ark-hauler").string();
  return {};
}

SqliteStore::FileIdentity SqliteStore::IdentityOf(const std::filesystem::path& file) {
  struct stat status {};
  if (stat(file.c_str(), &status) != 0) return {};
  return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

// An existing file is checked and read on a read-only connection first, so that nothing is
// written to a file that turns out damaged; only then is it opened for writing.
SqliteStore::OpenResult SqliteStore::OpenFile(std::string& reason, FileIdentity& checked) {
  std::error_code error;
  if (std::filesystem::exists(file_, error)) {
    checked = IdentityOf(file_);
    // The read-only connection makes an index beside a file in WAL mode; the store's own
    // connection keeps its index in memory, so one made here would only be left behind.
    const std::filesystem::path index = WithSuffix(file_, "-shm");
    const bool had_index = std::filesystem::exists(index, error);
    const OpenResult read = ReadExistingFile(reason);
    if (!had_index) std::filesystem::remove(index, error);
    if (read != OpenResult::kOpened) return read;
  }
  const OpenResult result = OpenForWriting(reason);
  if (result == OpenResult::kFailed && !values_.empty()) return OpenResult::kReadOnly;
  if (result != OpenResult::kOpened) values_.clear();
  return result;
}

SqliteStore::OpenResult SqliteStore::ReadExistingFile(std::string& reason) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  db_.reset(db);  // a failed open still returns a handle that must be closed
  // A file in a folder that cannot be written and without a log can be read as it is, with no
  // index beside it: nothing else can change it there.
  std::error_code error;
  if (rc == SQLITE_OK && Exec("PRAGMA schema_version") == SQLITE_CANTOPEN &&
      !std::filesystem::exists(WithSuffix(file_, "-wal"), error) &&
      access(file_.parent_path().c_str(), W_OK) != 0) {
    const std::string uri = "file:" + EscapedForUri(file_.string()) + "?immutable=1";
    db_.reset();
    rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    db_.reset(db);
  }
  if (rc == SQLITE_OK) {
    // Closing must leave the file and its log as they are: no checkpoint, no removed log.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    int persist = 1;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    rc = CheckIntegrity(reason);
  }
  if (rc == SQLITE_OK) rc = LoadValues();
  const int primary = rc & 0xff;
  if (rc != SQLITE_OK) {
    if (primary == SQLITE_BUSY) reason = "in use by another running copy of the game";
    if (reason.empty()) reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    values_.clear();
  }
  CloseDatabase();
  if (rc == SQLITE_OK) return OpenResult::kOpened;
  // Contents that are not a database, are corrupt, or hold a table of another shape. Other
  // failures (permissions, locks) say nothing against the file itself.
  const bool damaged =
      primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR;
  return damaged ? OpenResult::kDamaged : OpenResult::kFailed;
}

SqliteStore::OpenResult SqliteStore::OpenForWriting(std::string& reason) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  db_.reset(db);
  if (rc == SQLITE_OK && sqlite3_db_readonly(db, "main") == 1) rc = SQLITE_READONLY;
  if (rc == SQLITE_OK) rc = SetUpConnection();
  if (rc == SQLITE_OK) rc = Exec(kCreateTable);
  if (rc == SQLITE_OK) rc = Prepare(kUpsert, upsert_);
  if (rc == SQLITE_OK) rc = Prepare(kDeleteKey, delete_key_);
  if (rc == SQLITE_OK) rc = Prepare(kDeleteAll, delete_all_);
  if (rc == SQLITE_OK) rc = EnterWalMode();
  if (rc == SQLITE_OK) return OpenResult::kOpened;
  if ((rc & 0xff) == SQLITE_BUSY) reason = "in use by another running copy of the game";
  if (reason.empty()) reason = WhyNotWritable(rc);
  CloseDatabase();
  return OpenResult::kFailed;
}

// The cause behind a failed open for writing: SQLite reports a folder that cannot be written
// as a disk I/O error and a read-only file as a read-only database.
std::string SqliteStore::WhyNotWritable(int rc) const {
  const std::filesystem::path folder = file_.parent_path();
  if (access(folder.c_str(), W_OK) != 0)
    return "the folder " + folder.string() + " cannot be written: " + std::strerror(errno);
  if (access(file_.c_str(), F_OK) == 0 && access(file_.c_str(), W_OK) != 0)
    return std::string("the file cannot be written: ") + std::strerror(errno);
  std::string reason = db_ ? sqlite3_errmsg(db_.get()) : sqlite3_errstr(rc);
  const int system_error = db_ ? sqlite3_system_errno(db_.get()) : 0;
  if (system_error != 0) reason += std::string(": ") + std::strerror(system_error);
  return reason;
}

int SqliteStore::Exec(const char* sql) {
  return sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr);
}

// The values in memory are only right while no one else writes the file, so the store holds
// an exclusive lock from open to close; another process, or another store in this one, then
// cannot open the file. The lock also saves the shared-memory index and per-write locking.
int SqliteStore::SetUpConnection() {
  sqlite3_busy_timeout(db_.get(), kBusyTimeoutMs);
  // Small pages for a new file: every write appends one page to the log, and the checkpoint
  // that syncs the log stalls its write for as long as the log takes to reach the disk.
  int rc = Exec("PRAGMA page_size = 1024");
  if (rc == SQLITE_OK) rc = Exec("PRAGMA locking_mode = EXCLUSIVE");
  if (rc == SQLITE_OK) rc = Exec("BEGIN EXCLUSIVE");
  if (rc == SQLITE_OK) rc = Exec("COMMIT");
  return rc;
}

int SqliteStore::CheckIntegrity(std::string& reason) {
  Statement check;
  int rc = Prepare("PRAGMA quick_check", check);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(check.get());
  if (rc != SQLITE_ROW) return rc;
  const std::string_view verdict = ColumnText(check.get(), 0);
  if (verdict == "ok") return SQLITE_OK;
  reason = "integrity check: " + std::string(verdict);
  return SQLITE_CORRUPT;
}

int SqliteStore::EnterWalMode() {
  // synchronous=NORMAL in WAL mode writes each commit to the log before returning but syncs
  // only at checkpoints: safe against a crash of the process at a fraction of FULL's cost.
  int rc = Exec("PRAGMA journal_mode = WAL");
  if (rc == SQLITE_OK) rc = Exec("PRAGMA synchronous = NORMAL");
  return rc;
}

int SqliteStore::Prepare(const char* sql, Statement& statement) {
  sqlite3_stmt* raw = nullptr;
  const int rc = sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  statement.reset(raw);
  return rc;
}

// A file without the table is a new one. A value of the wrong type or range for its kind
// reads as absent, with an error naming its key; the rest of the file stays good.
int SqliteStore::LoadValues() {
  Statement table;
  int rc = Prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", table);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(table.get());
  if (rc == SQLITE_DONE) return SQLITE_OK;
  if (rc != SQLITE_ROW) return rc;
  Statement select;
  rc = Prepare(kSelectAll, select);
  if (rc != SQLITE_OK) return rc;
  sqlite3_stmt* row = select.get();
  while ((rc = sqlite3_step(row)) == SQLITE_ROW) {
    std::string key(ColumnText(row, 0));
    std::string problem;
    if (std::optional<Value> value = DecodeValue(row, ColumnText(row, 1), problem)) {
      values_[std::move(key)] = std::move(*value);
    } else {
      Log::Error("preferences: the stored value of " + key + " in " + file_.string() + " " +
                 problem + "; it reads as absent");
    }
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

void SqliteStore::CloseDatabase() {
  upsert_.reset();
  delete_key_.reset();
  delete_all_.reset();
  db_.reset();
}

bool SqliteStore::MoveDamagedFileAside(const std::string& reason, const FileIdentity& checked) {
  if (!(IdentityOf(file_) == checked)) {
    Log::Error("preferences: " + file_.string() + " is damaged (" + reason +
               ") but was replaced while it was checked; it is left in place" + kNotKept);
    return false;
  }
  const std::filesystem::path aside = DamagedName(file_);
  std::error_code error;
  std::filesystem::rename(file_, aside, error);
  if (error) {
    Log::Error("preferences: " + file_.string() + " is damaged (" + reason +
               ") and cannot be moved aside (" + error.message() + ")" + kNotKept);
    return false;
  }
  // The log and index belong to the damaged file; a fresh file must not pick them up.
  for (const char* suffix : {"-wal", "-shm"}) {
    std::error_code ignored;
    std::filesystem::rename(WithSuffix(file_, suffix), WithSuffix(aside, suffix), ignored);
  }
  Log::Error("preferences: " + file_.string() + " is damaged (" + reason + "); moved it to " +
             aside.string() + " and the game starts from default values");
  return true;
}

std::int32_t SqliteStore::GetInt(std::string_view key, std::int32_t default_value) const {
  return Read(values_, key, default_value);
}

float SqliteStore::GetFloat(std::string_view key, float default_value) const {
  return Read(values_, key, default_value);
}

std::string SqliteStore::GetString(std::string_view key, std::string_view default_value) const {
  return Read(values_, key, std::string(default_value));
}

void SqliteStore::SetInt(std::string_view key, std::int32_t value) {
  Set(key, value);
}
void SqliteStore::SetFloat(std::string_view key, float value) {
  Set(key, value);
}
void SqliteStore::SetString(std::string_view key, std::string_view value) {
  Set(key, std::string(value));
}

std::vector<std::pair<std::string, StoredValue>> SqliteStore::Entries() const {
  std::vector<std::pair<std::string, StoredValue>> entries(values_.begin(), values_.end());
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  return entries;
}

bool SqliteStore::HasKey(std::string_view key) const {
  return values_.contains(key);
}

void SqliteStore::Set(std::string_view key, Value value) {
  const auto found = values_.find(key);
  if (found != values_.end()) {
    found->second = std::move(value);
  } else {
    values_.emplace(std::string(key), std::move(value));
  }
  SaveChange(key);
}

void SqliteStore::DeleteKey(std::string_view key) {
  const auto found = values_.find(key);
  if (found != values_.end()) values_.erase(found);
  SaveChange(key);
}

void SqliteStore::DeleteAll() {
  const bool was_failing = UnsavedCount() > 0;
  values_.clear();
  unsaved_.clear();
  wipe_unsaved_ = true;
  SavePending("the wipe of all values", was_failing);
}

// Writes the key as it now is in memory: its value, or its absence.
bool SqliteStore::Save(std::string_view key) {
  const auto found = values_.find(key);
  if (found == values_.end()) {
    BindText(delete_key_.get(), 1, key);
    return Run(delete_key_.get());
  }
  sqlite3_stmt* statement = upsert_.get();
  const Value& value = found->second;
  BindText(statement, 1, key);
  BindText(statement, 2, kKindNames[value.index()]);
  if (const auto* integer = std::get_if<std::int32_t>(&value)) {
    sqlite3_bind_int(statement, 3, *integer);
  } else if (const auto* real = std::get_if<float>(&value)) {
    sqlite3_bind_double(statement, 3, *real);
  } else {
    BindText(statement, 3, std::get<std::string>(value));
  }
  if (!Run(statement)) return false;
  if (write_listener_) write_listener_(key, value);
  return true;
}

// Steps a write statement, its own transaction.
bool SqliteStore::Run(sqlite3_stmt* statement) {
  const int rc = sqlite3_step(statement);
  sqlite3_reset(statement);
  return rc == SQLITE_DONE;
}

// A failed write still changes the values in memory, so the running game stays consistent;
// the key waits in `unsaved_` and is written again with the next write, until one works.
// Without a file every change is unsaved.
void SqliteStore::SaveChange(std::string_view key) {
  const bool was_failing = UnsavedCount() > 0;
  if (unsaved_.find(key) == unsaved_.end()) unsaved_.emplace(key);
  SavePending(key, was_failing);
}

// Writes the pending wipe, then every unsaved key.
void SqliteStore::SavePending(std::string_view what, bool was_failing) {
  if (!db_) return;
  bool saved = !wipe_unsaved_ || Run(delete_all_.get());
  if (saved) wipe_unsaved_ = false;
  for (auto it = unsaved_.begin(); saved && it != unsaved_.end();)
    saved = Save(*it) ? (it = unsaved_.erase(it), true) : false;
  if (!saved && !was_failing) ReportFailedSave(what);
  if (saved && was_failing)
    Log::Info("preferences: saving to " + file_.string() + " works again; every value is saved");
}

// Only the first failure of a run of failures is logged, as a value may be written every
// step; the notice on screen shows the count as it grows.
void SqliteStore::ReportFailedSave(std::string_view what) {
  std::string cause = sqlite3_errmsg(db_.get());
  if (const int system_error = sqlite3_system_errno(db_.get()))
    cause += std::string(": ") + std::strerror(system_error);
  Log::Error("preferences: cannot save " + std::string(what) + " to " + file_.string() + " (" +
             cause +
             "); changed values are kept in memory and written again with the next save that "
             "works");
}

}  // namespace ark
