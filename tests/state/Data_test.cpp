/*
 * Checks what a watched rewarded video pays, by the kind stored in the static Data::AdType. Each
 * case sets the wallet and the kind, reports the video as watched and reads the wallet back from a
 * temporary preference store. The cases run with and without a Data component in a world, because
 * some kinds pay by themselves while others look for a screen. AdType outlives a test, so the case
 * about its initial value needs a process of its own.
 */
#include "state/Data.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "engine/store/sqlite_store.h"
#include "platform/log.h"
#include "platform/world.h"
#include "state/PrefsManager.h"
#include "support/temp_dir.h"

namespace ark {
namespace {

class DataTest : public testing::Test {
 protected:
  void SetUp() override {
    store_.emplace(dir_.path());
    PlayerPrefs::Install(&*store_);
  }
  void TearDown() override { PlayerPrefs::Install(nullptr); }

  int WalletAfterVideo(int kind, int wallet = 250) {
    PrefsManager::SetCoinsValue(wallet);
    Data::AdType = kind;
    Data::RewardedAdWatched();
    return PrefsManager::GetCoinsValue();
  }

  // Declared before the store, so the store is destroyed first and the directory is removed after
  // it.
  TempDir dir_;
  std::optional<SqliteStore> store_;
  LogCapture log;
};

struct Row {
  int kind;
  int coins;  // added to the wallet
};

// Screen kinds (3, 4, 6, 14) find no screen here: they grant nothing, and kind 16 still pays.
const Row kGrantTable[] = {{0, 500}, {2, 1000}, {10, 100},   {16, 500}, {3, 0},  {4, 0},
                           {6, 0},   {14, 0},   {1, 0},      {5, 0},    {7, 0},  {8, 0},
                           {9, 0},   {11, 0},   {12, 0},     {13, 0},   {15, 0}, {17, 0},
                           {99, 0},  {-1, 0},   {INT_MIN, 0}};

TEST_F(DataTest, GrantTableWithTheHubInTheWorld) {
  World world;
  world.CreateObject("Data").AddComponent<Data>();
  for (const Row& row : kGrantTable) {
    EXPECT_EQ(WalletAfterVideo(row.kind), 250 + row.coins) << "kind " << row.kind;
    EXPECT_EQ(Data::AdType, row.kind) << "the kind is never cleared";
  }
  EXPECT_TRUE(log.Contains("no live MoneyCounterAdd"));
  EXPECT_TRUE(log.Contains("no live DogSelectionManager"));
}

// No world exists here, yet the amounts are the same as with the hub: paying coins does not depend
// on the component.
TEST_F(DataTest, CoinKindsPayWithoutAnyHubComponent) {
  for (const Row& row : kGrantTable)
    EXPECT_EQ(WalletAfterVideo(row.kind), 250 + row.coins) << "kind " << row.kind;
}

TEST_F(DataTest, RepeatedVideosOfOneKindEachPay) {
  EXPECT_EQ(WalletAfterVideo(2, 0), 1000);
  Data::RewardedAdWatched();
  EXPECT_EQ(PrefsManager::GetCoinsValue(), 2000);
}

// Adding 1000 to INT_MAX - 10 would overflow, so the sum has to be capped instead of wrapping to a
// negative wallet.
TEST_F(DataTest, WalletStopsAtTheLargestCount) {
  EXPECT_EQ(WalletAfterVideo(2, INT_MAX - 10), INT_MAX);
}

TEST_F(DataTest, HubObjectSurvivesSceneLoadsAndLeavesCleanly) {
  World world;
  GameObject& hub = world.CreateObject("Data");
  hub.AddComponent<Data>();
  world.Step(0.02f);
  world.ClearScene();
  EXPECT_NE(world.Find("Data"), nullptr);

  world.DestroyImmediate(hub);
  EXPECT_EQ(WalletAfterVideo(3), 250);  // no hub left: no lookup, nothing granted
  EXPECT_EQ(WalletAfterVideo(16), 750);
}

// A fresh process: a video whose requester never wrote a kind pays kind 0.
TEST_F(DataTest, FreshStartGrantsTheDefault500) {
  // The threadsafe style starts the test binary again for the child, so AdType has its initial
  // value there and not the kind left by an earlier test. The child then expects 40 + 500 = 540.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const bool fresh = Data::AdType == 0;
        PrefsManager::SetCoinsValue(40);
        Data::RewardedAdWatched();
        const bool paid = PrefsManager::GetCoinsValue() == 540;
        TearDown();
        store_.reset();
        std::filesystem::remove_all(dir_.path());  // exit skips the fixture's clean-up
        std::exit(fresh && paid ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace ark
