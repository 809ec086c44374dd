#pragma once
// A fresh preference store in its own temporary directory, installed while this lives.

#include "engine/store/sqlite_store.h"
#include "platform/prefs.h"
#include "support/temp_dir.h"

namespace ark {

class TempPrefs {
 public:
  TempPrefs() : store_(dir_.path()) { PlayerPrefs::Install(&store_); }
  ~TempPrefs() { PlayerPrefs::Install(nullptr); }
  TempPrefs(const TempPrefs&) = delete;
  TempPrefs& operator=(const TempPrefs&) = delete;

 private:
  TempDir dir_;
  SqliteStore store_;
};

}  // namespace ark
