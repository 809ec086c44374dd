#include "engine/store/sqlite_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <limits>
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
  for (int n = 2; std::filesystem::exists(name); ++n)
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

  std::string reason;
  OpenResult result = OpenFile(reason);
  if (result == OpenResult::kDamaged && MoveDamagedFileAside(reason)) {
    reason.clear();
    result = OpenFile(reason);
  }
  if (result == OpenResult::kOpened) {
    Log::Info("preferences: " + std::to_string(values_.size()) + " values in " + file_.string());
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

SqliteStore::OpenResult SqliteStore::OpenFile(std::string& reason) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  db_.reset(db);  // a failed open still returns a handle that must be closed
  if (rc == SQLITE_OK) rc = SetUpConnection();
  // The file is checked and read before anything changes it, so that a damaged one is moved
  // aside as it was found.
  if (rc == SQLITE_OK) rc = CheckIntegrity(reason);
  if (rc == SQLITE_OK) rc = Exec(kCreateTable);
  if (rc == SQLITE_OK) rc = LoadValues();
  if (rc == SQLITE_OK) rc = Prepare(kUpsert, upsert_);
  if (rc == SQLITE_OK) rc = Prepare(kDeleteKey, delete_key_);
  if (rc == SQLITE_OK) rc = Prepare(kDeleteAll, delete_all_);
  if (rc == SQLITE_OK) rc = EnterWalMode();
  if (rc == SQLITE_OK) {
    SetKeepLogOnClose(false);
    return OpenResult::kOpened;
  }

  const int primary = rc & 0xff;
  if (primary == SQLITE_BUSY) reason = "in use by another running copy of the game";
  if (reason.empty()) reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  CloseDatabase();
  // Contents that are not a database, are corrupt, or hold a table of another shape. Other
  // failures (permissions, locks, a full disk) say nothing against the file itself.
  const bool damaged =
      primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR;
  return damaged ? OpenResult::kDamaged : OpenResult::kFailed;
}

void SqliteStore::SetKeepLogOnClose(bool keep) {
  int persist = keep ? 1 : 0;
  sqlite3_file_control(db_.get(), "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
}

int SqliteStore::Exec(const char* sql) {
  return sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr);
}

// The values in memory are only right while no one else writes the file, so the store holds
// an exclusive lock from open to close; another process, or another store in this one, then
// cannot open the file. The lock also saves the shared-memory index and per-write locking.
int SqliteStore::SetUpConnection() {
  sqlite3_busy_timeout(db_.get(), kBusyTimeoutMs);
  // Until the file has passed its check, closing must not delete its log: if the file turns
  // out damaged, the log goes aside with it.
  SetKeepLogOnClose(true);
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

int SqliteStore::LoadValues() {
  Statement select;
  int rc = Prepare(kSelectAll, select);
  if (rc != SQLITE_OK) return rc;
  sqlite3_stmt* row = select.get();
  while ((rc = sqlite3_step(row)) == SQLITE_ROW) {
    std::string key(ColumnText(row, 0));
    const std::string_view kind = ColumnText(row, 1);
    if (kind == kKindNames[0]) {
      values_[key] = static_cast<std::int32_t>(sqlite3_column_int64(row, 2));
    } else if (kind == kKindNames[1]) {
      values_[key] = sqlite3_column_type(row, 2) == SQLITE_NULL
                         ? std::numeric_limits<float>::quiet_NaN()
                         : static_cast<float>(sqlite3_column_double(row, 2));
    } else {
      values_[key] = std::string(ColumnText(row, 2));
    }
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

void SqliteStore::CloseDatabase() {
  upsert_.reset();
  delete_key_.reset();
  delete_all_.reset();
  db_.reset();
  values_.clear();
}

bool SqliteStore::MoveDamagedFileAside(const std::string& reason) {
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
  if (db_) {
    sqlite3_stmt* statement = upsert_.get();
    BindText(statement, 1, key);
    BindText(statement, 2, kKindNames[value.index()]);
    if (const auto* integer = std::get_if<std::int32_t>(&value)) {
      sqlite3_bind_int(statement, 3, *integer);
    } else if (const auto* real = std::get_if<float>(&value)) {
      sqlite3_bind_double(statement, 3, *real);
    } else {
      BindText(statement, 3, std::get<std::string>(value));
    }
    Run(statement, key);
  }
  const auto found = values_.find(key);
  if (found != values_.end()) {
    found->second = std::move(value);
  } else {
    values_.emplace(std::string(key), std::move(value));
  }
}

void SqliteStore::DeleteKey(std::string_view key) {
  if (db_) {
    BindText(delete_key_.get(), 1, key);
    Run(delete_key_.get(), key);
  }
  const auto found = values_.find(key);
  if (found != values_.end()) values_.erase(found);
}

void SqliteStore::DeleteAll() {
  if (db_) Run(delete_all_.get(), "the wipe of all values");
  values_.clear();
}

// Steps a write statement, its own transaction. A failed write still changes the values in
// memory, so the running game stays consistent; the log says the change will not last. Only
// the first failure of a run of failures is logged, as a value may be written every step.
void SqliteStore::Run(sqlite3_stmt* statement, std::string_view what) {
  const int rc = sqlite3_step(statement);
  sqlite3_reset(statement);
  if (rc == SQLITE_DONE) {
    if (write_failing_) Log::Info("preferences: saving to " + file_.string() + " works again");
    write_failing_ = false;
    return;
  }
  if (!write_failing_)
    Log::Error("preferences: cannot save " + std::string(what) + " to " + file_.string() + " (" +
               sqlite3_errmsg(db_.get()) +
               "); values changed while saving fails last only until the game closes");
  write_failing_ = true;
}

}  // namespace ark
