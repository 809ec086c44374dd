#pragma once
// The persistent key-value store: everything the game remembers between launches.
//
// Keys are texts; a value is a 32-bit integer, a 32-bit float or a text. A read names the
// default returned when the key holds no value of that kind. The host opens the store and
// installs it; game code reaches it through the class-level `PlayerPrefs` operations.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace ark {

/// A value as stored, of one of the three kinds.
using StoredValue = std::variant<std::int32_t, float, std::string>;

/// A store of values by key. A write is kept before it returns.
class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;

  /// The stored value, or `default_value` when the key is absent or holds another kind.
  virtual std::int32_t GetInt(std::string_view key, std::int32_t default_value) const = 0;
  virtual float GetFloat(std::string_view key, float default_value) const = 0;
  virtual std::string GetString(std::string_view key, std::string_view default_value) const = 0;

  /// Stores the value under the key, replacing whatever it held, of any kind.
  virtual void SetInt(std::string_view key, std::int32_t value) = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;

  virtual bool HasKey(std::string_view key) const = 0;
  /// Every stored key with its value, sorted by key (for state dumps and diagnostics).
  virtual std::vector<std::pair<std::string, StoredValue>> Entries() const = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;

  /// How many keys were changed in memory but are not (yet) in the file; 0 while every change
  /// is saved.
  virtual std::size_t UnsavedCount() const { return 0; }
};

/// Class-level access to the installed store. Without a store, reads return their default,
/// writes are dropped and the first dropped write of each key logs an error.
class PlayerPrefs {
 public:
  /// The store every operation uses from now on; not owned. nullptr uninstalls.
  static void Install(KeyValueStore* store);
  static KeyValueStore* Installed();

  static std::int32_t GetInt(std::string_view key, std::int32_t default_value = 0);
  static float GetFloat(std::string_view key, float default_value = 0.0f);
  static std::string GetString(std::string_view key, std::string_view default_value = {});

  static void SetInt(std::string_view key, std::int32_t value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);

  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  /// The installed store's UnsavedCount; 0 without a store.
  static std::size_t UnsavedCount();
};

}  // namespace ark
