// The vehicle showroom in the real menu scene: the first visit, browsing both lists, buying
// with coins, the not-enough-coins video and stored vehicle numbers that fit no list.

#include <gtest/gtest.h>

#include <string>

#include "frontend/DogSelectionManager.h"
#include "menu_scene_fixture.h"
#include "platform/log.h"
#include "platform/text.h"
#include "state/Data.h"
#include "state/PrefsManager.h"

namespace ark {
namespace {

// Drives the vehicle showroom through the menu's own buttons and checks it by panel visibility,
// shown texts and stored preferences. EnterShowroom loads the menu scene afresh and presses its
// way in, so calling it twice in a test is a second visit on the same stored values. Whatever a
// visit should find, such as the policy flag, level locking or vehicle numbers, must therefore be
// stored before that call, while coins are set once the showroom is open. The manager's lists are
// parallel: one vehicle number indexes prices, ratings and models alike.
class ShowroomTest : public MenuSceneTest {
 protected:
  void SetUp() override { PlayerPrefs::SetInt("PolicyAgreed", 1); }

  // The main menu's road into the showroom for world `mode` (0 base, 2 desert) or free roam.
  void EnterShowroom(int mode) {
    // A failed assertion leaves only this helper, which must return void for ASSERT_TRUE to
    // compile.
    OpenMenu();
    ASSERT_TRUE(Press("MenuCanvas/Buttons/Play"));
    // Free roam presses no world button, so the stored level mode decides which vehicle list
    // opens.
    if (mode < 0) {
      ASSERT_TRUE(Press("MenuCanvas/ModeSelection/Free"));
      return;
    }
    ASSERT_TRUE(Press("MenuCanvas/ModeSelection/Challenge"));
    ASSERT_TRUE(Press(mode == 2 ? "MenuCanvas/Modes/Desert" : "MenuCanvas/Modes/Base"));
  }
  // Looked up on each call rather than kept, because every EnterShowroom loads the scene again.
  DogSelectionManager& showroom() const { return *DogSelectionManager::instance; }
  std::string Shown(const std::string& path) const { return At(path).GetComponent<Text>()->text; }
  // The index is unchecked, so `vehicle` must lie within the price list.
  int Price(int vehicle) const { return showroom().Prices[static_cast<std::size_t>(vehicle)]; }
};

TEST_F(ShowroomTest, AFirstVisitShowsTheFreeVehicleReadyToPlay) {
  EnterShowroom(0);
  EXPECT_TRUE(Active("Showroom/Vehicle0"));
  EXPECT_TRUE(Active("DogSelectionCanvas/Play"));
  EXPECT_FALSE(Active("DogSelectionCanvas/Buy"));
  EXPECT_FALSE(Active("DogSelectionCanvas/PriceTag"));
  EXPECT_FALSE(Active("DogSelectionCanvas/Lock"));
  EXPECT_FALSE(Active("DogSelectionCanvas/MainNextBack/Previous"));
  EXPECT_TRUE(Active("DogSelectionCanvas/MainNextBack/Next"));
  EXPECT_EQ(showroom().Prices.size(), showroom().selectedDogArray.size());
  EXPECT_EQ(Price(0), 0);
}

TEST_F(ShowroomTest, ThirteenVehiclesEachPricedByItsRatings) {
  EnterShowroom(0);
  const DogSelectionManager& room = showroom();
  ASSERT_EQ(room.selectedDogArray.size(), 13u);
  ASSERT_EQ(room.SpecificationValue.size(), 13u);
  auto total = [&](std::size_t vehicle) {
    int sum = 0;
    for (int value : room.SpecificationValue[vehicle].Values) sum += value;
    return sum;
  };
  // Vehicle 0 is left out because it is free whatever its ratings. The inner loop meets each pair
  // in both orders, so testing one direction is enough: with rating sums of 10 and 12, the first
  // may cost the same as the second but not more. Equal sums set no rule.
  for (std::size_t a = 1; a < 13; ++a) {
    EXPECT_EQ(room.SpecificationValue[a].Values.size(), room.sp_bar.size());
    EXPECT_GT(room.Prices[a], 0) << "vehicle " << a;
    for (std::size_t b = 1; b < 13; ++b) {
      if (total(a) < total(b)) {
        EXPECT_LE(room.Prices[a], room.Prices[b]) << a << " vs " << b;
      }
    }
  }
  // The desert list holds numbers of these same vehicles, so 12 is the highest it may name.
  for (int vehicle : room.DirtModeVehicle) EXPECT_LT(vehicle, 13);
}

TEST_F(ShowroomTest, BrowsingOntoALockedVehicleStoresItAndStopsAtTheLast) {
  EnterShowroom(0);
  ASSERT_TRUE(Press("DogSelectionCanvas/MainNextBack/Next"));
  // Browsing alone stores the number, even though the vehicle is not owned yet.
  EXPECT_EQ(PrefsManager::GetSelectedPlayerValue(), 1);
  EXPECT_FALSE(Active("DogSelectionCanvas/Play"));
  EXPECT_TRUE(Active("DogSelectionCanvas/Buy"));
  EXPECT_EQ(Shown("DogSelectionCanvas/PriceTag/Price"), std::to_string(Price(1)));
  EXPECT_EQ(Shown("DogSelectionCanvas/VehicleName"), "Livestock Truck");
  const int last = static_cast<int>(showroom().selectedDogArray.size()) - 1;
  // One press is already done, so the count starts at 1: with 13 vehicles, 11 more presses lead
  // from 1 to 12.
  for (int i = 1; i < last; ++i) ASSERT_TRUE(Press("DogSelectionCanvas/MainNextBack/Next"));
  EXPECT_EQ(showroom().selectedDogValue, last);
  EXPECT_FALSE(Active("DogSelectionCanvas/MainNextBack/Next"));
  // The button is hidden by now, so the operation is called by name to show that the list neither
  // runs past its end nor wraps round.
  CallOperation(showroom(), "OnNextPressed");
  EXPECT_EQ(showroom().selectedDogValue, last);
}

TEST_F(ShowroomTest, BuyingWithTheExactPriceOrOneCoinShort) {
  for (const int shortfall : {0, 1}) {
    // The second round must not inherit the first one's purchase. Wiping everything also drops the
    // flag from SetUp, so it is stored again before the menu loads.
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("PolicyAgreed", 1);
    EnterShowroom(0);
    ASSERT_TRUE(Press("DogSelectionCanvas/MainNextBack/Next"));
    const int price = Price(1);
    // Set after the price is known: a shortfall of 0 leaves exactly nothing after buying, and 1 is
    // the smallest amount that must be refused.
    PrefsManager::SetCoinsValue(price - shortfall);
    ASSERT_TRUE(Press("DogSelectionCanvas/Buy"));
    if (shortfall == 0) {
      EXPECT_EQ(PrefsManager::GetCoinsValue(), 0);
      EXPECT_EQ(PrefsManager::GetPlayerState(1), 1);
      EXPECT_EQ(PrefsManager::GetLastJeepUnlock(), 1);
      EXPECT_TRUE(Active("DogSelectionCanvas/Play"));
      EXPECT_EQ(Shown("DogSelectionCanvas/Success/Text"),
                "You have successfully Unlocked PowerFul Car.");
      EXPECT_FALSE(Active("DogSelectionCanvas/NotEnoughCoins"));
      // Frames last 1/60 s, so this is three seconds and two spare frames for the message to close
      // by itself.
      Frames(3 * 60 + 2);
      EXPECT_FALSE(Active("DogSelectionCanvas/Success"));
      EnterShowroom(0);  // the next visit opens on the vehicle just bought, owned
      EXPECT_EQ(showroom().selectedDogValue, 1);
      EXPECT_TRUE(Active("DogSelectionCanvas/Play"));
    } else {
      EXPECT_EQ(PrefsManager::GetCoinsValue(), price - 1);
      EXPECT_EQ(PrefsManager::GetPlayerState(1), 0);
      EXPECT_TRUE(Active("DogSelectionCanvas/NotEnoughCoins"));
      EXPECT_FALSE(Active("DogSelectionCanvas/Success"));
      EXPECT_TRUE(Active("DogSelectionCanvas/Buy"));
    }
  }
}

TEST_F(ShowroomTest, TheNotEnoughCoinsVideoPaysFiveHundredAndClosesThePanel) {
  EnterShowroom(0);
  ASSERT_TRUE(Press("DogSelectionCanvas/MainNextBack/Next"));
  PrefsManager::SetCoinsValue(100);
  ASSERT_TRUE(Press("DogSelectionCanvas/Buy"));
  ASSERT_TRUE(Active("DogSelectionCanvas/NotEnoughCoins"));
  Data::AdType = 16;  // what the panel's video button stores before the video plays
  // Stands in for a video watched to its end; 100 coins plus 500 give the 600 expected below.
  Data::RewardedAdWatched();
  EXPECT_EQ(PrefsManager::GetCoinsValue(), 600);
  EXPECT_FALSE(Active("DogSelectionCanvas/NotEnoughCoins"));
  EXPECT_EQ(PrefsManager::GetPlayerState(1), 0) << "the player buys again himself";
}

TEST_F(ShowroomTest, TheVideoRewardAndTheTutorialStart) {
  EnterShowroom(0);
  PrefsManager::SetCoinsValue(10);
  showroom().GiveVideoReward();
  EXPECT_EQ(PrefsManager::GetCoinsValue(), 510);
  EXPECT_EQ(Shown("DogSelectionCanvas/Success/Text"), "    You are rewarded 500 coins.");
  Frames(3 * 60 + 2);
  EXPECT_FALSE(Active("DogSelectionCanvas/Success"));

  // All three values differ from those expected after the call, so each check proves a real reset.
  PrefsManager::SetGameMode("free");
  PrefsManager::SetCurrentLevel(9);
  PrefsManager::SetLevelMode(2);
  showroom().ForTutorialPlay();
  EXPECT_EQ(PrefsManager::GetGameMode(), "challange");
  EXPECT_EQ(PrefsManager::GetCurrentLevel(), 1);
  EXPECT_EQ(PrefsManager::GetLevelMode(), 0);
  EXPECT_TRUE(Active("LoadingCanvas/Loading"));
  EXPECT_EQ(director_->activeSceneName(), "MenuScene") << "it loads nothing itself";
}

TEST_F(ShowroomTest, TheDesertPositionIsRememberedAcrossVisits) {
  // Stored before the menu loads, since the way in has to press the Desert world button.
  PrefsManager::SetLevelLocking(11);
  EnterShowroom(2);
  EXPECT_TRUE(Active("DogSelectionCanvas/DirtNextBack"));
  EXPECT_FALSE(Active("DogSelectionCanvas/MainNextBack"));
  // A copy, so it can still be compared after the second visit has replaced the scene.
  const std::vector<int> desert = showroom().DirtModeVehicle;
  ASSERT_GE(desert.size(), 5u);
  ASSERT_TRUE(Press("DogSelectionCanvas/DirtNextBack/Next"));
  ASSERT_TRUE(Press("DogSelectionCanvas/DirtNextBack/Next"));
  // The stored number is a position in the desert list, not a vehicle number; the vehicle shown is
  // `desert[2]`.
  EXPECT_EQ(PrefsManager::GetDirtSelectedPlayerValue(), 2);
  EnterShowroom(2);  // a fresh menu scene
  EXPECT_EQ(showroom().selectedDirtCar, 2);
  EXPECT_EQ(showroom().ActiveDog, desert[2]);
  EXPECT_EQ(PrefsManager::GetDirtSelectedPlayerValue(), 2);
  ASSERT_TRUE(Press("DogSelectionCanvas/DirtNextBack/Next"));
  EXPECT_EQ(showroom().ActiveDog, desert[3]);
  ASSERT_TRUE(Press("DogSelectionCanvas/DirtNextBack/Previous"));
  // From position 3, two steps back end at 1.
  ASSERT_TRUE(Press("DogSelectionCanvas/DirtNextBack/Previous"));
  EXPECT_EQ(showroom().ActiveDog, desert[1]);
}

TEST_F(ShowroomTest, FreeRoamOpensTheDesertListWhenTheDesertIsStored) {
  PrefsManager::SetLevelMode(2);
  EnterShowroom(-1);
  EXPECT_TRUE(Active("DogSelectionCanvas/DirtNextBack"));
  EXPECT_EQ(showroom().ActiveDog, showroom().DirtModeVehicle[0]);
}

TEST_F(ShowroomTest, StoredVehicleNumbersOutsideTheListsShowTheFirstEntry) {
  struct Case {
    int mode;
    const char* key;
    int stored;
  };
  // Each key gets one number past the end of its list and one below zero.
  for (const Case c : {Case{0, "UnlockLastjeep", 40}, Case{0, "UnlockLastjeep", -3},
                       Case{2, "SELECTEDPlayerDirt", 9}, Case{2, "SELECTEDPlayerDirt", -1}}) {
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("PolicyAgreed", 1);
    PrefsManager::SetLevelLocking(11);
    PlayerPrefs::SetInt(c.key, c.stored);
    // Capturing starts before the showroom opens, because the error naming the key is logged on
    // the way in.
    LogCapture log;
    EnterShowroom(c.mode);
    EXPECT_TRUE(log.ContainsError(c.key)) << c.key << " " << c.stored;
    // The fallback is the first position of the list in use, which for the desert is whatever
    // vehicle that list names first.
    const int first = c.mode == 2 ? showroom().DirtModeVehicle[0] : 0;
    EXPECT_EQ(showroom().ActiveDog, first) << c.key << " " << c.stored;
    EXPECT_EQ(showroom().selectedDirtCar, 0);
  }
}

}  // namespace
}  // namespace ark
