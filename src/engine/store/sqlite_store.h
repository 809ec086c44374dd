#pragma once
// The preference store on a SQLite file, one row per key with its kind.
//
// Every write is its own transaction, committed before the call returns, in WAL mode with
// synchronous=NORMAL: a commit is in the operating system's hands once it returns, so a crash
// of the process loses nothing; only a crash of the whole system can lose writes made since
// the last checkpoint (at most 1000, the log syncs then). Reads are served from a copy of
// every value held in memory, loaded at open and updated by each write; the file stays the
// truth. The store keeps the file locked while open, so that no one else can change it under
// that copy: a second store on the same file keeps its values in memory only.
//
// A write that fails (a full disk) changes the copy in memory only; the key is kept and written
// again with the next write that succeeds. The file is checked on a read-only connection before
// anything writes to it, so that a damaged file and its log are moved aside exactly as found; a
// lock on a side file keeps two starting copies from checking and moving at the same time.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "platform/prefs.h"

struct sqlite3;
struct sqlite3_stmt;

namespace ark {

class SqliteStore : public KeyValueStore {
 public:
  static constexpr const char* kFileName = "prefs.sqlite3";

  /// Opens `directory`/prefs.sqlite3, creating the directory and the file when needed. Never
  /// fails: a damaged file is moved aside and a fresh one created; when no file can be used
  /// at all, values live in memory for this run. Both cases are logged as errors.
  explicit SqliteStore(const std::filesystem::path& directory);
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  /// $XDG_DATA_HOME/ark-hauler, else $HOME/.local/share/ark-hauler; empty when neither is set.
  static std::string DefaultDirectory();

  const std::filesystem::path& file() const { return file_; }
  /// False when values live in memory only and are lost when the store closes.
  bool persistent() const { return db_ != nullptr; }
  std::size_t UnsavedCount() const override { return unsaved_.size() + (wipe_unsaved_ ? 1 : 0); }

  /// Called each time a key's value is committed to the file (for a write saved late, when
  /// it is saved, with the value it then has), never for a value kept in memory only.
  using WriteListener = std::function<void(std::string_view key, const StoredValue& value)>;
  void SetWriteListener(WriteListener listener) { write_listener_ = std::move(listener); }

  std::int32_t GetInt(std::string_view key, std::int32_t default_value) const override;
  float GetFloat(std::string_view key, float default_value) const override;
  std::string GetString(std::string_view key, std::string_view default_value) const override;

  void SetInt(std::string_view key, std::int32_t value) override;
  void SetFloat(std::string_view key, float value) override;
  void SetString(std::string_view key, std::string_view value) override;

  bool HasKey(std::string_view key) const override;
  std::vector<std::pair<std::string, StoredValue>> Entries() const override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;

 private:
  // Alternatives in the order of the kinds' names in the file.
  using Value = StoredValue;

  struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
      return std::hash<std::string_view>{}(text);
    }
  };
  struct DatabaseCloser {
    void operator()(sqlite3* db) const;
  };
  struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

  enum class OpenResult { kOpened, kReadOnly, kDamaged, kFailed };
  // The device and inode of the file that was checked, so that only that file is moved aside.
  struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
  };

  static FileIdentity IdentityOf(const std::filesystem::path& file);
  OpenResult OpenFile(std::string& reason, FileIdentity& checked);
  OpenResult ReadExistingFile(std::string& reason);
  OpenResult OpenForWriting(std::string& reason);
  std::string WhyNotWritable(int rc) const;
  int Exec(const char* sql);
  int SetUpConnection();
  int CheckIntegrity(std::string& reason);
  int EnterWalMode();
  int Prepare(const char* sql, Statement& statement);
  int LoadValues();
  void CloseDatabase();
  bool MoveDamagedFileAside(const std::string& reason, const FileIdentity& checked);

  void Set(std::string_view key, Value value);
  bool Save(std::string_view key);
  bool Run(sqlite3_stmt* statement);
  void SaveChange(std::string_view key);
  void SavePending(std::string_view what, bool was_failing);
  void ReportFailedSave(std::string_view what);

  std::filesystem::path file_;
  std::unordered_map<std::string, Value, StringHash, std::equal_to<>> values_;
  // Keys changed in memory whose change is not in the file, and a wipe of all keys not in it.
  std::set<std::string, std::less<>> unsaved_;
  bool wipe_unsaved_ = false;
  WriteListener write_listener_;
  // Declared before the statements, so that they are finalised before it closes.
  std::unique_ptr<sqlite3, DatabaseCloser> db_;
  Statement upsert_;
  Statement delete_key_;
  Statement delete_all_;
};

}  // namespace ark
