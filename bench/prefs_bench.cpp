// Cost of the preference store: a fuel write as a vehicle makes it every physics step, the
// same write on a store that rewrites its whole file each time, and a coin read.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <variant>
#include <vector>

#include "engine/store/sqlite_store.h"
#include "latencies.h"
#include "platform/prefs.h"
#include "scratch_dir.h"
#include "state/PrefsManager.h"

namespace ark {
namespace {

namespace fs = std::filesystem;

// The way to store preferences that a write per physics step rules out: every write
// serialises all values to a temporary file, syncs it and renames it over the old file.
class RewriteStore : public KeyValueStore {
 public:
  // Starts empty: a file already at this path is not read, only replaced by the first save.
  explicit RewriteStore(fs::path file) : file_(std::move(file)) {}

  std::int32_t GetInt(std::string_view key, std::int32_t default_value) const override {
    return Read(key, default_value);
  }
  float GetFloat(std::string_view key, float default_value) const override {
    return Read(key, default_value);
  }
  std::string GetString(std::string_view key, std::string_view default_value) const override {
    return Read(key, std::string(default_value));
  }
  void SetInt(std::string_view key, std::int32_t value) override { Write(key, value); }
  void SetFloat(std::string_view key, float value) override { Write(key, value); }
  void SetString(std::string_view key, std::string_view value) override {
    Write(key, std::string(value));
  }
  bool HasKey(std::string_view key) const override { return values_.contains(key); }
  std::vector<std::pair<std::string, StoredValue>> Entries() const override {
    return {values_.begin(), values_.end()};
  }
  // Saves even when the key was absent.
  void DeleteKey(std::string_view key) override {
    values_.erase(std::string(key));
    Save();
  }
  void DeleteAll() override {
    values_.clear();
    Save();
  }

 private:
  using Value = StoredValue;

  // A value held under another type counts as missing: after SetInt of 3, GetFloat on that key
  // returns its default, not 3.0. T has to be one of the variant's types, so GetString first turns
  // its default into a std::string.
  template <class T>
  T Read(std::string_view key, T default_value) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return default_value;
    const T* value = std::get_if<T>(&found->second);
    return value ? *value : default_value;
  }

  void Write(std::string_view key, Value value) {
    values_.insert_or_assign(std::string(key), std::move(value));
    Save();
  }

  // Writes one line per key, in key order: key, variant index, value. The cost grows with
  // everything stored, not with the size of the change.
  void Save() const {
    std::string text;
    for (const auto& [key, value] : values_) {
      text += key + " " + std::to_string(value.index()) + " ";
      if (const auto* integer = std::get_if<std::int32_t>(&value)) text += std::to_string(*integer);
      if (const auto* real = std::get_if<float>(&value)) text += std::to_string(*real);
      if (const auto* chars = std::get_if<std::string>(&value)) text += *chars;
      text += '\n';
    }
    // concat changes the path it is called on, so it gets a copy. The temporary file lies beside
    // the target because rename cannot move a file between file systems.
    const fs::path temporary = fs::path(file_).concat(".tmp");
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The order matters: the data is synced before rename puts it in place, so the target name
    // holds either the old contents or the complete new ones. The chain stops at the first
    // failure, a short write included, and the run aborts.
    if (fd < 0 || write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) ||
        fsync(fd) != 0 || close(fd) != 0 || rename(temporary.c_str(), file_.c_str()) != 0)
      std::abort();
  }

  fs::path file_;
  // std::less<> lets find and contains take a string_view without building a std::string.
  std::map<std::string, Value, std::less<>> values_;
};

// A store as a player's would look after a while: 60 keys of every kind.
void FillWithSixtyKeys(KeyValueStore& store) {
  // The groups add up to 20 + 10 + 7 + 16 + 2 + 2 + 3 = 60 distinct keys. On RewriteStore each one
  // costs a full save, so the store is filled before timing starts.
  for (int vehicle = 0; vehicle < 20; ++vehicle)
    store.SetInt("player" + std::to_string(vehicle), vehicle % 2);
  for (int row = 0; row < 10; ++row) store.SetInt("GetWatchVideo" + std::to_string(row), row);
  for (int claim = 1; claim <= 7; ++claim) store.SetInt("claim" + std::to_string(claim), 1);
  const char* ints[] = {
      "COINSEARNED",   "SELECTEDPlayer", "SELECTEDPlayerDirt",     "UnlockLastjeep",
      "CURRENT_LEVEL", "UNLOCKED_LEVEL", "UNLOCKLEVELSNOW",        "UNLOCKLEVELDESERT",
      "selectMode",    "Quality",        "ComeForLevelsSelection", "ComeForModeSelection",
      "Controls",      "policy",         "PolicyAgreed",           "LastReward"};
  for (const char* key : ints) store.SetInt(key, 3);
  store.SetFloat("FuelCapacity", 100.0f);
  store.SetFloat("sounds", 1.0f);
  store.SetString("Mode", "challange");
  store.SetString("LastRewardTime", "2024-05-01T10:00+02:00");
  for (int extra = 0; extra < 3; ++extra) store.SetString("note" + std::to_string(extra), "x");
}

// Fuel as a vehicle burns it: a slightly smaller value every physics step.
void WriteFuelEveryStep(benchmark::State& state) {
  float fuel = 100.0f;
  Latencies latencies(state);
  for (auto _ : state) {
    latencies.Measure([&] { PrefsManager::SetFuel(fuel); });
    // The value changes on each pass, so no write repeats the one before it. Going down from 100
    // by 0.01 takes about 10,000 writes, then fuel starts at 100 again.
    fuel = fuel > 0.0f ? fuel - 0.01f : 100.0f;
  }
}

void BM_PrefsSetFuel(benchmark::State& state) {
  const ScratchDir dir;
  SqliteStore store(dir.path());
  FillWithSixtyKeys(store);
  PlayerPrefs::Install(&store);
  WriteFuelEveryStep(state);
  // PlayerPrefs was given a pointer to a local store, so it is cleared before that store goes out
  // of scope.
  PlayerPrefs::Install(nullptr);
}
BENCHMARK(BM_PrefsSetFuel);

void BM_PrefsRewriteBaseline(benchmark::State& state) {
  const ScratchDir dir;
  // Same keys and same writes as BM_PrefsSetFuel, so the two results differ by the store alone.
  RewriteStore store(dir.path() / "prefs.txt");
  FillWithSixtyKeys(store);
  PlayerPrefs::Install(&store);
  WriteFuelEveryStep(state);
  PlayerPrefs::Install(nullptr);
}
BENCHMARK(BM_PrefsRewriteBaseline);

void BM_PrefsGetCoins(benchmark::State& state) {
  const ScratchDir dir;
  SqliteStore store(dir.path());
  FillWithSixtyKeys(store);
  PlayerPrefs::Install(&store);
  Latencies latencies(state);
  // DoNotOptimize keeps the compiler from dropping a read whose result is unused.
  for (auto _ : state)
    latencies.Measure([] { benchmark::DoNotOptimize(PrefsManager::GetCoinsValue()); });
  PlayerPrefs::Install(nullptr);
}
BENCHMARK(BM_PrefsGetCoins);

}  // namespace
}  // namespace ark
