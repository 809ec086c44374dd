#include "platform/prefs.h"

#include <set>

#include "platform/log.h"

namespace ark {
namespace {

KeyValueStore* installed_store = nullptr;
// Keys whose dropped write was already reported; a value written every physics step would
// otherwise flood the log.
std::set<std::string, std::less<>> reported_keys;

// The installed store, or nullptr after reporting (once per key) that the write is dropped.
KeyValueStore* StoreForWrite(std::string_view key) {
  if (installed_store) return installed_store;
  if (reported_keys.insert(std::string(key)).second)
    Log::Error("no preference store installed; the value of " + std::string(key) + " is not kept");
  return nullptr;
}

}  // namespace

void PlayerPrefs::Install(KeyValueStore* store) {
  installed_store = store;
  reported_keys.clear();
}

KeyValueStore* PlayerPrefs::Installed() {
  return installed_store;
}

std::int32_t PlayerPrefs::GetInt(std::string_view key, std::int32_t default_value) {
  return installed_store ? installed_store->GetInt(key, default_value) : default_value;
}

float PlayerPrefs::GetFloat(std::string_view key, float default_value) {
  return installed_store ? installed_store->GetFloat(key, default_value) : default_value;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view default_value) {
  return installed_store ? installed_store->GetString(key, default_value)
                         : std::string(default_value);
}

void PlayerPrefs::SetInt(std::string_view key, std::int32_t value) {
  if (KeyValueStore* store = StoreForWrite(key)) store->SetInt(key, value);
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
  if (KeyValueStore* store = StoreForWrite(key)) store->SetFloat(key, value);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  if (KeyValueStore* store = StoreForWrite(key)) store->SetString(key, value);
}

bool PlayerPrefs::HasKey(std::string_view key) {
  return installed_store && installed_store->HasKey(key);
}

// Without a store nothing is kept, so there is nothing to delete either.
void PlayerPrefs::DeleteKey(std::string_view key) {
  if (installed_store) installed_store->DeleteKey(key);
}

void PlayerPrefs::DeleteAll() {
  if (installed_store) installed_store->DeleteAll();
}

std::size_t PlayerPrefs::UnsavedCount() {
  return installed_store ? installed_store->UnsavedCount() : 0;
}

}  // namespace ark
