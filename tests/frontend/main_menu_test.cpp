// The main menu in the real menu scene: the privacy consent, the settings applied at start and
// kept across launches, mute, the quit dialog, the store links, daily prizes and achievements.

#include <gtest/gtest.h>

#include <string>

#include "frontend/DailyRewardUI.h"
#include "frontend/DailyRewards.h"
#include "frontend/DailyRewardsInterface.h"
#include "frontend/MainMenuManager.h"
#include "menu_scene_fixture.h"
#include "platform/application.h"
#include "platform/audio.h"
#include "platform/build_settings.h"
#include "platform/log.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "state/PrefsManager.h"

namespace ark {
namespace {

// Presses the main menu's controls and compares what the scene shows with what the preferences
// store and what the platform layer (quality, volume, log, quit request) reports. Relaunch
// followed by OpenMenu stands for a new run that has only the stored preferences to go by, while a
// second OpenMenu alone is another arrival within the same run, where the sound manager and the
// calendar live on. Prizes and the reward message are triggered on the menu component directly,
// without the panels that lead to them.
class MainMenuTest : public MenuSceneTest {
 protected:
  // Has to run before OpenMenu, which otherwise shows the privacy panel in place of the menu
  // buttons.
  void Agree() { PlayerPrefs::SetInt("PolicyAgreed", 1); }
  // The marks of the settings panel, open or not: "x" for a mark switched on.
  std::string Marks() const {
    std::string shown;
    // The order fixes the positions in the string: three quality marks, then three control marks,
    // so "..x.x." reads as high quality and the wheel. activeSelf looks at the mark's own switch
    // and ignores a closed parent, which is what lets this work while the panel is shut.
    for (const char* option : {"QualityLow", "QualityMedium", "QualityHigh", "ControlsArrows",
                               "ControlsWheel", "ControlsTilt"})
      shown += At(std::string("MenuCanvas/Settings/") + option + "/Mark").activeSelf() ? "x" : ".";
    return shown;
  }
  // Looked up on each call because OpenMenu loads the menu anew; a reference kept across it would
  // belong to the earlier scene.
  MainMenuManager& menu() const { return *At("MenuManager").GetComponent<MainMenuManager>(); }
};

TEST_F(MainMenuTest, ThePrivacyPanelStandsFirstUntilAcceptedOnce) {
  OpenMenu();
  EXPECT_TRUE(Active("PrivacyCanvas/PrivacyPolicy"));
  EXPECT_FALSE(Active("MenuCanvas/Buttons"));
  LogCapture log;
  ASSERT_TRUE(Press("PrivacyCanvas/PrivacyPolicy/Policy"));
  EXPECT_TRUE(log.Contains("OpenURL: " + BuildSettings::Current().privacy_policy_url));
  ASSERT_TRUE(Press("PrivacyCanvas/PrivacyPolicy/Accept"));
  EXPECT_FALSE(Active("PrivacyCanvas/PrivacyPolicy"));
  EXPECT_TRUE(Active("MenuCanvas/Buttons"));
  // This key alone is what Agree stores in the other tests, and it is enough to keep the panel
  // away.
  EXPECT_EQ(PlayerPrefs::GetInt("PolicyAgreed"), 1);
  EXPECT_EQ(PrefsManager::GetPrivacyPolicy(), 1);
  Relaunch();
  OpenMenu();
  EXPECT_FALSE(Active("PrivacyCanvas/PrivacyPolicy"));
  EXPECT_TRUE(Active("MenuCanvas/Buttons"));
}

TEST_F(MainMenuTest, AFirstLaunchAppliesHighQualityTheWheelAndFullVolumeSilently) {
  Agree();
  OpenMenu();
  // No setting has been stored yet, so these are the defaults: third quality mark, second control
  // mark, platform level 6.
  EXPECT_EQ(Marks(), "..x.x.");
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 6);
  EXPECT_FLOAT_EQ(At("MenuCanvas/Settings/Volume").GetComponent<Slider>()->value, 1.0f);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
  EXPECT_EQ(At("MenuCanvas/Wallet/Coins").GetComponent<Text>()->text, "0");
  EXPECT_FALSE(menu().isStart);
}

TEST_F(MainMenuTest, SettingsApplyAtOnceAndSurviveARelaunch) {
  Agree();
  OpenMenu();
  ASSERT_TRUE(Press("MenuCanvas/Buttons/Settings"));
  struct Case {
    const char* control;
    int quality;
    const char* marks;
  };
  // The stored quality is the platform's own level (1, 3 or 6), not the position of the button
  // among the three.
  for (const Case c : {Case{"QualityLow", 1, "x...x."}, Case{"QualityMedium", 3, ".x..x."},
                       Case{"QualityHigh", 6, "..x.x."}}) {
    ASSERT_TRUE(Press(std::string("MenuCanvas/Settings/") + c.control));
    EXPECT_EQ(QualitySettings::GetQualityLevel(), c.quality);
    EXPECT_EQ(PrefsManager::GetGameQuality(), c.quality);
    EXPECT_EQ(Marks(), c.marks);
  }
  // The loop ends on high quality, which is also the default. Medium and tilt both differ from the
  // defaults, so a relaunch that lost them would show "..x.x." and fail.
  ASSERT_TRUE(Press("MenuCanvas/Settings/QualityMedium"));
  ASSERT_TRUE(Press("MenuCanvas/Settings/ControlsTilt"));
  EXPECT_EQ(PrefsManager::GetControlls(), 2);
  // One press takes a step of 0.1 off the full volume of 1.0; the comparison is tolerant because
  // 0.1 has no exact float value.
  ASSERT_TRUE(Press("MenuCanvas/Settings/Quieter"));
  EXPECT_NEAR(PrefsManager::GetSound(), 0.9f, 1e-5);
  EXPECT_NEAR(AudioListener::volume(), 0.9f, 1e-5);

  // Disturbs the platform's level on purpose: the 3 read after the relaunch can then come only
  // from the stored setting being applied again.
  QualitySettings::SetQualityLevel(0);
  Relaunch();
  OpenMenu();
  EXPECT_EQ(Marks(), ".x...x");
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 3);
  EXPECT_NEAR(AudioListener::volume(), 0.9f, 1e-5);
}

TEST_F(MainMenuTest, TheMinimapNorthUpToggleIsStoredAndShownAfterARelaunch) {
  Agree();
  OpenMenu();
  const auto marks = [&] {
    return std::string(At("MenuCanvas/Settings/MinimapTurning/Mark").activeSelf() ? "x" : ".") +
           (At("MenuCanvas/Settings/MinimapNorthUp/Mark").activeSelf() ? "x" : ".");
  };
  EXPECT_EQ(marks(), "x.") << "the map turns until the player asks otherwise";
  ASSERT_TRUE(Press("MenuCanvas/Buttons/Settings"));
  ASSERT_TRUE(Press("MenuCanvas/Settings/MinimapNorthUp"));
  EXPECT_EQ(PlayerPrefs::GetInt("MinimapNorthUp"), 1);  // the key the minimap reads
  EXPECT_EQ(marks(), ".x");
  Relaunch();
  OpenMenu();
  EXPECT_EQ(marks(), ".x");
  ASSERT_TRUE(Press("MenuCanvas/Buttons/Settings"));
  ASSERT_TRUE(Press("MenuCanvas/Settings/MinimapTurning"));
  // The fallback of 1 tells a written 0 from a missing key, which would read as 1 here.
  EXPECT_EQ(PlayerPrefs::GetInt("MinimapNorthUp", 1), 0);
  EXPECT_EQ(marks(), "x.");
}

TEST_F(MainMenuTest, MuteSilencesEveryLaterSceneAndTheNextLaunchUntilTheVolumeMoves) {
  Agree();
  OpenMenu();
  ASSERT_TRUE(Press("MenuCanvas/Buttons/Settings"));
  ASSERT_TRUE(Press("MenuCanvas/Settings/Mute"));
  EXPECT_TRUE(Active("MenuCanvas/Settings/Unmute"));
  EXPECT_FLOAT_EQ(PrefsManager::GetSound(), 0.0f);
  // Found by tag rather than by a path in the menu, since this object stays when the menu is
  // loaded again.
  GameObject* sounds = world().FindWithTag("SoundManager");
  ASSERT_NE(sounds, nullptr);
  EXPECT_FALSE(sounds->GetComponent<AudioSource>()->enabled());
  OpenMenu();  // the sound manager outlives the menu: still switched off
  EXPECT_FALSE(world().FindWithTag("SoundManager")->GetComponent<AudioSource>()->enabled());

  Relaunch();
  OpenMenu();
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f);
  EXPECT_TRUE(At("MenuCanvas/Settings/Mute").activeSelf())
      << "the mute controls show their editor state";
  ASSERT_TRUE(Press("MenuCanvas/Buttons/Settings"));
  // Louder counts up from the stored 0, so a single step gives 0.1 and not the volume from before
  // the mute.
  ASSERT_TRUE(Press("MenuCanvas/Settings/Louder"));
  EXPECT_NEAR(AudioListener::volume(), 0.1f, 1e-5);
}

TEST_F(MainMenuTest, StoredSettingsOutsideTheOffersChangeNoMark) {
  Agree();
  PrefsManager::SetGameQuality(9);
  PrefsManager::SetControlls(5);
  LogCapture log;
  OpenMenu();
  EXPECT_TRUE(log.ContainsError("\"Quality\""));
  EXPECT_TRUE(log.ContainsError("\"Controls\""));
  EXPECT_EQ(Marks(), "......");
  // The stored 9 lies above the highest level, so the platform ends at 6 although no quality mark
  // is lit.
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 6) << "clamped into the platform's levels";
  EXPECT_FALSE(menu().isStart);
}

TEST_F(MainMenuTest, TheQuitDialogAsksFirst) {
  Agree();
  OpenMenu();
  // The quit request is static state outside the scene. It is cleared here so that an earlier
  // request cannot count, and again at the end so that this one does not leak into later tests.
  Application::ResetQuit();
  ASSERT_TRUE(Press("MenuCanvas/Buttons/Quit"));
  EXPECT_TRUE(Active("MenuCanvas/ExitDialog"));
  ASSERT_TRUE(Press("MenuCanvas/ExitDialog/No"));
  EXPECT_FALSE(Active("MenuCanvas/ExitDialog"));
  EXPECT_FALSE(Application::quitRequested());
  ASSERT_TRUE(Press("MenuCanvas/Buttons/Quit"));
  ASSERT_TRUE(Press("MenuCanvas/ExitDialog/Yes"));
  EXPECT_TRUE(Application::quitRequested());
  Application::ResetQuit();
}

TEST_F(MainMenuTest, StoreLinksOpenTheBuildsAddresses) {
  // Install replaces the whole settings object, and the fields not named here take their defaults.
  BuildSettings::Install({.developer_id = "MakerId",
                          .store_url_prefix = "https://store.example.com",
                          .application_id = "com.example.hauler"});
  Agree();
  OpenMenu();
  LogCapture log;
  ASSERT_TRUE(Press("MenuCanvas/Buttons/MoreGames"));
  EXPECT_TRUE(log.Contains("OpenURL: https://store.example.com/store/apps/dev?id=MakerId"));
  ASSERT_TRUE(Press("MenuCanvas/Buttons/RateUs"));
  EXPECT_TRUE(log.Contains("OpenURL: https://store.example.com/store/apps/details?id=" +
                           Application::identifier()));
  EXPECT_FALSE(log.ContainsError("OpenURL"));
  // Installed settings outlast the test, so the defaults are put back for those that follow.
  BuildSettings::Install({});
}

TEST_F(MainMenuTest, DailyPrizesFollowTheDayTable) {
  Agree();
  OpenMenu();
  struct Case {
    int day;
    int coins;
    int vehicle;
  };
  // Days 0 and 8 sit just outside the table and pay nothing. Within it a day pays either coins or
  // a vehicle, and vehicle 0 stands for none: day 4 pays 10000 and no vehicle, day 5 pays vehicle
  // 4 and no coins.
  for (const Case c :
       {Case{0, 0, 0}, Case{1, 1000, 0}, Case{2, 2000, 0}, Case{3, 0, 5}, Case{4, 10000, 0},
        Case{5, 0, 4}, Case{6, 25000, 0}, Case{7, 0, 12}, Case{8, 0, 0}}) {
    // Both values are reset for each case so that payments do not add up: day 1 must end at 100 +
    // 1000 = 1100.
    PrefsManager::SetCoinsValue(100);
    PrefsManager::SetLastJeepUnlock(0);
    menu().Claim(c.day);
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 100 + c.coins) << "day " << c.day;
    EXPECT_EQ(PrefsManager::GetLastJeepUnlock(), c.vehicle) << "day " << c.day;
    if (c.vehicle) {
      EXPECT_EQ(PrefsManager::GetPlayerState(c.vehicle), 1);
    }
  }
}

TEST_F(MainMenuTest, TheCalendarAndItsTilesShowThePrizesTheMenuGrants) {
  Agree();
  OpenMenu();
  const DailyRewards* calendar = world().FindObjectOfType<DailyRewards>(true);
  const DailyRewardsInterface* panel = world().FindObjectOfType<DailyRewardsInterface>(true);
  ASSERT_NE(calendar, nullptr);
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(calendar->rewards.size(), 7u);
  ASSERT_EQ(panel->dailyRewardsUI.size(), 7u);
  for (int day = 1; day <= 7; ++day) {
    // GetReward counts days from 1 while the tile list counts from 0. The size checks above must
    // hold before either is dereferenced.
    const Reward& prize = *calendar->GetReward(day);
    const DailyRewardUI& tile = *panel->dailyRewardsUI[static_cast<std::size_t>(day - 1)];
    EXPECT_EQ(tile.day, day);
    EXPECT_EQ(tile.reward.reward, prize.reward) << "day " << day;
    EXPECT_EQ(tile.reward.unit, prize.unit) << "day " << day;
    PrefsManager::SetCoinsValue(0);
    PrefsManager::SetLastJeepUnlock(0);
    menu().Claim(day);
    // A coin day shows what it pays; a vehicle day (below 2) pays a vehicle and no coins.
    const bool vehicle_day = prize.reward < 2;
    // For a one-vehicle prize the wallet has to stay at 0 and an unlock be recorded; for 10000
    // coins it is the other way round.
    EXPECT_EQ(PrefsManager::GetCoinsValue(), vehicle_day ? 0 : prize.reward) << "day " << day;
    EXPECT_EQ(PrefsManager::GetLastJeepUnlock() != 0, vehicle_day) << "day " << day;
  }
}

TEST_F(MainMenuTest, ALaterArrivalKeepsTheFirstCalendarAndItsPanelOpensOnIt) {
  Agree();
  OpenMenu();
  DailyRewards* const first = world().FindObjectOfType<DailyRewards>(true);
  OpenMenu();
  // Comparing the whole list checks two things at once: just one calendar is left after the second
  // arrival, and it is the same object as before.
  EXPECT_EQ(world().FindObjectsOfType<DailyRewards>(true), std::vector<DailyRewards*>{first});
  ASSERT_TRUE(Press("MenuCanvas/Buttons/DailyReward"));
  EXPECT_TRUE(Active("MenuCanvas/DailyReward/Panel/Calendar"));
  EXPECT_FALSE(Active("MenuCanvas/DailyReward/Panel/Prize"));
}

TEST_F(MainMenuTest, TheRewardMessagePaysFiftyAndHidesTwoSecondsLater) {
  Agree();
  OpenMenu();
  menu().RewardedToUser();
  EXPECT_EQ(PrefsManager::GetCoinsValue(), 50);
  EXPECT_EQ(At("MenuCanvas/Rewarded/Text").GetComponent<Text>()->text,
            "You are rewarded 50 Coins.");
  EXPECT_TRUE(Active("MenuCanvas/Rewarded"));
  // Two seconds at 60 frames each, plus two spare frames so the hiding does not depend on the
  // exact frame.
  Frames(2 * 60 + 2);
  EXPECT_FALSE(Active("MenuCanvas/Rewarded"));
}

TEST_F(MainMenuTest, AchievementsAtBaseTwentyWithTwoVehiclesPayAllSeven) {
  Agree();
  PrefsManager::SetLevelLocking(20);
  PrefsManager::SetPlayerState(1, 1);
  PrefsManager::SetPlayerState(3, 1);
  OpenMenu();
  ASSERT_TRUE(Press("MenuCanvas/Buttons/Achievements"));
  // The stored state meets all seven goals at once: base counter 20 and vehicles 1 and 3 owned.
  // Each congratulation is closed before the next row is claimed.
  for (int i = 1; i <= 7; ++i) {
    const std::string row = "MenuCanvas/Achievements/Row" + std::to_string(i);
    ASSERT_TRUE(Press(row + "/Claim")) << row;
    EXPECT_TRUE(Active("MenuCanvas/Achievements/Congratulation"));
    Frames(90);  // the congratulation counts the amount up
    ASSERT_TRUE(Press("MenuCanvas/Achievements/Congratulation/Ok"));
    EXPECT_TRUE(Active(row + "/Tick"));
  }
  // The wallet started empty, so 6500 is the sum of the seven payments.
  EXPECT_EQ(PrefsManager::GetCoinsValue(), 6500);
  EXPECT_EQ(At("MenuCanvas/Achievements/Wallet").GetComponent<Text>()->text, "6500");
}

}  // namespace
}  // namespace ark
