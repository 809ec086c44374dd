/*
 * Pins down the stored form of the game's preferences: which key each accessor uses, what it
 * returns when the key is absent, and what survives a reopen. Two tables pair every plain number's
 * key with its getter, setter and absent value, and several tests loop over them, so a new
 * preference is covered by adding a row. The raw PlayerPrefs calls act as the second witness,
 * since a getter and setter sharing a wrong key would still agree with each other. Game mode and
 * per-vehicle state have text or computed keys and are checked separately.
 */
#include "state/PrefsManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/store/sqlite_store.h"
#include "platform/log.h"
#include "support/temp_dir.h"

namespace ark {
namespace {

class PrefsManagerTest : public testing::Test {
 protected:
  void SetUp() override { Open(); }
  void TearDown() override { PlayerPrefs::Install(nullptr); }

  // Also serves to reopen: a second call closes the store and reads the same directory again, so
  // only what reached the disk is seen. The old store is uninstalled first, so PlayerPrefs is not
  // left pointing at a destroyed one.
  void Open() {
    PlayerPrefs::Install(nullptr);
    store_.reset();  // the file admits one store at a time
    store_.emplace(dir_.path());
    // A failed assertion leaves only this helper, before the install, so no store is in place
    // afterwards.
    ASSERT_TRUE(store_->persistent());
    PlayerPrefs::Install(&*store_);
  }

  TempDir dir_;
  std::optional<SqliteStore> store_;
};

struct IntEntry {
  const char* key;  // spelled out here, independently of the constants
  int (*get)();
  void (*set)(int);
  // What the getter returns while the key has never been written.
  int absent;
};

// UNLOCKED_LEVEL is listed twice on purpose of its two accessor pairs, which read an absent key as
// 1 and as 0.
const IntEntry kIntEntries[] = {
    {"COINSEARNED", PrefsManager::GetCoinsValue, PrefsManager::SetCoinsValue, 0},
    {"SELECTEDPlayer", PrefsManager::GetSelectedPlayerValue, PrefsManager::SetSelectedPlayerValue,
     0},
    {"SELECTEDPlayerDirt", PrefsManager::GetDirtSelectedPlayerValue,
     PrefsManager::SetDirtSelectedPlayerValue, 0},
    {"UnlockLastjeep", PrefsManager::GetLastJeepUnlock, PrefsManager::SetLastJeepUnlock, 0},
    {"CURRENT_LEVEL", PrefsManager::GetCurrentLevel, PrefsManager::SetCurrentLevel, 0},
    {"UNLOCKED_LEVEL", PrefsManager::GetLevelLocking, PrefsManager::SetLevelLocking, 1},
    {"UNLOCKED_LEVEL", PrefsManager::GetLockedLevel, PrefsManager::SetLockedLevel, 0},
    {"UNLOCKLEVELSNOW", PrefsManager::GetSnowLevelLocking, PrefsManager::SetSnowLevelLocking, 1},
    {"UNLOCKLEVELDESERT", PrefsManager::GetDesertLevelLocking, PrefsManager::SetDesertLevelLocking,
     1},
    {"selectMode", PrefsManager::GetLevelMode, PrefsManager::SetLevelMode, 1},
    {"ComeForLevelsSelection", PrefsManager::GetComeForLevelSelection,
     PrefsManager::SetComeForLevelSelection, 0},
    {"ComeForModeSelection", PrefsManager::GetComeForModeSelection,
     PrefsManager::SetComeForModeSelection, 0},
    {"Quality", PrefsManager::GetGameQuality, PrefsManager::SetGameQuality, 6},
    {"Controls", PrefsManager::GetControlls, PrefsManager::SetControlls, 1},
    {"policy", PrefsManager::GetPrivacyPolicy, PrefsManager::SetPrivacyPolicy, 0},
};

struct FloatEntry {
  const char* key;
  float (*get)();
  void (*set)(float);
  float absent;
};

const FloatEntry kFloatEntries[] = {
    {"FuelCapacity", PrefsManager::GetFuel, PrefsManager::SetFuel, 100.0f},
    {"sounds", PrefsManager::GetSound, PrefsManager::SetSound, 1.0f},
};

void ExpectAbsentValues() {
  for (const IntEntry& entry : kIntEntries) EXPECT_EQ(entry.get(), entry.absent) << entry.key;
  for (const FloatEntry& entry : kFloatEntries) EXPECT_EQ(entry.get(), entry.absent) << entry.key;
  EXPECT_EQ(PrefsManager::GetGameMode(), "free");
  for (int vehicle : {0, 1, 5, 12}) EXPECT_EQ(PrefsManager::GetPlayerState(vehicle), 0) << vehicle;
}

TEST_F(PrefsManagerTest, AFreshInstallationReadsTheAbsentValues) {
  ExpectAbsentValues();
}

// Each entry gets its own number, from -3 in steps of 7 up to 95, and the raw write adds 100. A
// value left over from another key therefore cannot pass for the expected one, and neither can the
// fallback of 999.
TEST_F(PrefsManagerTest, EachValueLivesUnderItsKeyWithItsKind) {
  int distinct = -3;
  for (const IntEntry& entry : kIntEntries) {
    entry.set(distinct);
    EXPECT_EQ(PlayerPrefs::GetInt(entry.key, 999), distinct) << entry.key;
    PlayerPrefs::SetInt(entry.key, distinct + 100);
    EXPECT_EQ(entry.get(), distinct + 100) << entry.key << " is read afresh each time";
    distinct += 7;
  }
  for (const FloatEntry& entry : kFloatEntries) {
    // 0.375 and 42.5 are exact in binary, so they can be compared for equality after storage.
    entry.set(0.375f);
    EXPECT_EQ(PlayerPrefs::GetFloat(entry.key, 999), 0.375f) << entry.key;
    PlayerPrefs::SetFloat(entry.key, 42.5f);
    EXPECT_EQ(entry.get(), 42.5f) << entry.key;
  }
  PrefsManager::SetGameMode("challange");
  EXPECT_EQ(PlayerPrefs::GetString("Mode", "?"), "challange");
}

TEST_F(PrefsManagerTest, BothViewsOfTheUnlockedLevelShareOneKey) {
  EXPECT_EQ(PrefsManager::GetLevelLocking(), 1);
  EXPECT_EQ(PrefsManager::GetLockedLevel(), 0);
  PrefsManager::SetLockedLevel(4);
  EXPECT_EQ(PrefsManager::GetLevelLocking(), 4);
  PrefsManager::SetLevelLocking(0);
  EXPECT_EQ(PrefsManager::GetLockedLevel(), 0);
  EXPECT_EQ(PrefsManager::GetLevelLocking(), 0) << "a stored 0 is not the absent value";
}

// The text is neither validated nor changed in case: "FREE" comes back as "FREE", not as "free".
TEST_F(PrefsManagerTest, AnyStoredModeTextIsKept) {
  for (const std::string mode : {"", "challange", "FREE", "free"}) {
    PrefsManager::SetGameMode(mode);
    EXPECT_EQ(PrefsManager::GetGameMode(), mode);
  }
}

// The vehicle number is recorded whatever the state, even for state 0 or vehicle -1. The starting
// 9 belongs to none of the cases, so the first one already has to overwrite it.
TEST_F(PrefsManagerTest, SetPlayerStateAlsoRecordsTheLastAcquiredVehicle) {
  struct Case {
    int vehicle;
    int state;
    const char* key;
  };
  const Case cases[] = {{5, 1, "player5"},
                        {5, 0, "player5"},
                        {12, 1, "player12"},
                        {0, 2, "player0"},
                        {-1, 1, "player-1"}};
  PrefsManager::SetLastJeepUnlock(9);
  for (const Case& c : cases) {
    PrefsManager::SetPlayerState(c.vehicle, c.state);
    EXPECT_EQ(PlayerPrefs::GetInt(c.key, -7), c.state) << c.key;
    EXPECT_EQ(PrefsManager::GetPlayerState(c.vehicle), c.state) << c.key;
    EXPECT_EQ(PrefsManager::GetLastJeepUnlock(), c.vehicle) << c.key;
  }
}

// Vehicle 3 reads "player3", so the stored "player03" does not count for it, and "player12" is not
// mistaken for vehicle 1.
TEST_F(PrefsManagerTest, VehicleKeysAreDecimalWithoutPadding) {
  PlayerPrefs::SetInt("player12", 1);
  PlayerPrefs::SetInt("player03", 1);
  EXPECT_EQ(PrefsManager::GetPlayerState(12), 1);
  EXPECT_EQ(PrefsManager::GetPlayerState(3), 0);
  EXPECT_EQ(PrefsManager::GetPlayerState(1), 0);
}

// 33 and 0.5 differ from every absent value in the tables, so a key that was not deleted would
// show.
TEST_F(PrefsManagerTest, DeleteAllReturnsEveryKeyToAbsent) {
  for (const IntEntry& entry : kIntEntries) entry.set(33);
  for (const FloatEntry& entry : kFloatEntries) entry.set(0.5f);
  PrefsManager::SetGameMode("challange");
  PrefsManager::SetPlayerState(3, 1);
  // These keys are written directly, without a PrefsManager setter, to show that the deletion
  // covers the whole store.
  const char* screen_keys[] = {"claim3", "GetWatchVideo2", "PolicyAgreed", "LastReward"};
  for (const char* key : screen_keys) PlayerPrefs::SetInt(key, 1);
  PlayerPrefs::SetString("LastRewardTime", "2024-05-01T10:00+02:00");

  PrefsManager::DeleteAll();
  ExpectAbsentValues();
  for (const char* key : screen_keys) EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
  EXPECT_FALSE(PlayerPrefs::HasKey("LastRewardTime"));

  // Reopening shows that the deletion reached the file and not just the values in memory.
  Open();
  ExpectAbsentValues();
  EXPECT_FALSE(PlayerPrefs::HasKey("claim3"));
}

// Reads without a store stay silent; only writes are reported. Three fuel writes and one coin
// write give two lines, one for each key. Installing the store again makes writes to the reported
// key work as before.
TEST_F(PrefsManagerTest, WithoutAStoreReadsAreAbsentAndEachDroppedKeyIsReportedOnce) {
  PlayerPrefs::Install(nullptr);
  LogCapture log;
  ExpectAbsentValues();
  EXPECT_TRUE(log.Lines().empty());

  for (int step = 0; step < 3; ++step) PrefsManager::SetFuel(90.0f - step);
  PrefsManager::SetCoinsValue(10);
  EXPECT_EQ(PrefsManager::GetFuel(), 100.0f);
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_TRUE(
      log.ContainsError("no preference store installed; the value of FuelCapacity is not kept"));
  EXPECT_TRUE(log.ContainsError("the value of COINSEARNED is not kept"));

  PlayerPrefs::Install(&*store_);
  PrefsManager::SetFuel(80.0f);
  EXPECT_EQ(PrefsManager::GetFuel(), 80.0f);
}

}  // namespace
}  // namespace ark
