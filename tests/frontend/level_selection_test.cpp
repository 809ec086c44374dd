// Mode and level selection in the real menu scene: environment locks, level-button locks, the
// two return flags and the snow choice that skips the showroom.

#include <gtest/gtest.h>

#include <string>

#include "frontend/LevelSelecionHandler.h"
#include "level/LevelCompleteScript.h"
#include "menu_scene_fixture.h"
#include "platform/log.h"
#include "state/PrefsManager.h"

namespace ark {
namespace {

// Plays the menu scene by pressing its buttons by path, then reads back which objects are active
// and what PrefsManager holds. Counters and return flags are stored before OpenMenu, and the
// helpers walk the common route from main menu to world choice, vehicle choice and level list.
// Frames runs the scene on where a lock or a scene load has to take effect before it is checked.
class LevelSelectionTest : public MenuSceneTest {
 protected:
  // Stores the value the privacy panel's Accept button writes; without it that panel would stand
  // in place of the buttons the routes start from.
  void SetUp() override { PlayerPrefs::SetInt("PolicyAgreed", 1); }

  // A failed ASSERT leaves only this helper, so the calling test still goes on to its next line.
  void OpenWorlds() {
    ASSERT_TRUE(Press("MenuCanvas/Buttons/Play"));
    ASSERT_TRUE(Press("MenuCanvas/ModeSelection/Challenge"));
  }
  // Chooses the base world in the menu and plays vehicle 0 into the level list.
  void OpenBaseLevels() {
    OpenWorlds();
    ASSERT_TRUE(Press("MenuCanvas/Modes/Base"));
    ASSERT_TRUE(Press("DogSelectionCanvas/Play"));
  }
  // The level is its position in the list, not its overall number: Level2 of SnowLevels is stored
  // as 28.
  bool Locked(const std::string& list, int level) {
    return Active("LevelSelectionCanvas/" + list + "/Level" + std::to_string(level) + "/Lock");
  }
};

TEST_F(LevelSelectionTest, WorldsOpenWithTheBaseCounter) {
  struct Case {
    int base;
    bool desert_locked;
    bool snow_locked;
  };
  // The cases straddle both thresholds: desert is locked at 10 and open at 11, snow locked at 20
  // and open at 21.
  for (const Case c : {Case{1, true, true}, Case{10, true, true}, Case{11, false, true},
                       Case{20, false, true}, Case{21, false, false}}) {
    PrefsManager::SetLevelLocking(c.base);
    // At 30 this counter is past both thresholds, so a lock that read it would open at base 1 and
    // fail the case.
    PrefsManager::SetSnowLevelLocking(30);  // the other counters play no part
    OpenMenu();
    OpenWorlds();
    EXPECT_EQ(Active("MenuCanvas/Modes/Desert/Lock"), c.desert_locked) << "base " << c.base;
    EXPECT_EQ(Active("MenuCanvas/Modes/Snow/Lock"), c.snow_locked) << "base " << c.base;
  }
}

TEST_F(LevelSelectionTest, ALockedWorldTakesNoChoice) {
  OpenMenu();
  OpenWorlds();
  // The press succeeds because the overlay accepts it, so the refusal shows only in the world
  // choice staying open and the vehicle choice staying closed.
  ASSERT_TRUE(Press("MenuCanvas/Modes/Desert/Lock"));  // the overlay takes the press
  EXPECT_TRUE(Active("MenuCanvas/Modes"));
  EXPECT_FALSE(Active("DogSelectionCanvas"));
}

TEST_F(LevelSelectionTest, LevelButtonsUnlockUpToTheCounterItsOwnLevelIncluded) {
  for (const int counter : {1, 10, 11, 21}) {
    PrefsManager::SetLevelLocking(counter);
    OpenMenu();
    OpenBaseLevels();
    Frames(1);
    // With counter 10, Level10 and Level1 are open and Level11 is locked, which pins the rule to
    // ID <= counter.
    EXPECT_FALSE(Locked("BaseLevels", counter)) << "a button whose ID equals the counter";
    EXPECT_FALSE(Locked("BaseLevels", 1));
    EXPECT_TRUE(Locked("BaseLevels", counter + 1)) << "counter " << counter;
    Button* next = At("LevelSelectionCanvas/BaseLevels/Level" + std::to_string(counter + 1))
                       .GetComponent<Button>();
    EXPECT_FALSE(next->Press()) << "a locked level takes no press";
  }
}

TEST_F(LevelSelectionTest, ALevelButtonStoresItsOverallNumberAndLoadsGamePlay) {
  PrefsManager::SetLevelLocking(3);
  OpenMenu();
  OpenBaseLevels();
  ASSERT_TRUE(Press("LevelSelectionCanvas/BaseLevels/Level3"));
  EXPECT_EQ(PrefsManager::GetCurrentLevel(), 3);
  EXPECT_EQ(PrefsManager::GetGameMode(), "challange");
  Frames(2);
  EXPECT_EQ(director_->activeSceneName(), "GamePlay");
}

TEST_F(LevelSelectionTest, SnowSkipsTheShowroomAndPlaysTheStoredVehicle) {
  PrefsManager::SetLevelLocking(21);
  PrefsManager::SetSelectedPlayerValue(4);
  PrefsManager::SetSnowLevelLocking(2);
  OpenMenu();
  OpenWorlds();
  ASSERT_TRUE(Press("MenuCanvas/Modes/Snow"));
  EXPECT_EQ(PrefsManager::GetLevelMode(), 1);
  EXPECT_TRUE(Active("LevelSelectionCanvas/SnowLevels"));
  EXPECT_FALSE(Active("LevelSelectionCanvas/BaseLevels"));
  for (int vehicle = 0; vehicle < 6; ++vehicle)
    EXPECT_FALSE(Active("Showroom/Vehicle" + std::to_string(vehicle))) << "no vehicle is shown";
  EXPECT_EQ(PrefsManager::GetSelectedPlayerValue(), 4);
  Frames(1);
  // The base counter of 21 would open Level3 as well, so its lock shows that the snow list follows
  // its own counter of 2.
  EXPECT_FALSE(Locked("SnowLevels", 2));
  EXPECT_TRUE(Locked("SnowLevels", 3));
  ASSERT_TRUE(Press("LevelSelectionCanvas/SnowLevels/Level2"));
  // The snow list is offset by 26 in the overall numbering, so Level2 stores 26 + 2 = 28.
  EXPECT_EQ(PrefsManager::GetCurrentLevel(), 28);
}

TEST_F(LevelSelectionTest, BackFromTheSnowListGoesToTheMainMenu) {
  PrefsManager::SetLevelLocking(21);
  OpenMenu();
  OpenWorlds();
  ASSERT_TRUE(Press("MenuCanvas/Modes/Snow"));
  ASSERT_TRUE(Press("LevelSelectionCanvas/Back"));
  EXPECT_TRUE(Active("MenuCanvas"));
  EXPECT_FALSE(Active("DogSelectionCanvas"));
  EXPECT_FALSE(Active("LevelSelectionCanvas"));
}

TEST_F(LevelSelectionTest, TheModeSelectionReturnOpensTheModeChoiceOnce) {
  // Next on the results of the snow world's last level (36) goes home to the mode choice.
  PrefsManager::SetGameMode("challange");
  PrefsManager::SetLevelMode(1);
  PrefsManager::SetCurrentLevel(36);
  ASSERT_TRUE(director_->LoadNow("GamePlay")) << director_->lastError();
  Frames(2);
  LevelCompleteScript* results = world().FindObjectOfType<LevelCompleteScript>(true);
  ASSERT_NE(results, nullptr);
  results->NextButtonEvent();
  Frames(3);
  ASSERT_EQ(director_->activeSceneName(), "MenuScene");
  EXPECT_TRUE(Active("MenuCanvas/ModeSelection"));
  // Arriving clears the flag, which is why the second OpenMenu below no longer opens the mode
  // choice.
  EXPECT_EQ(PrefsManager::GetComeForModeSelection(), 0);
  OpenMenu();
  EXPECT_FALSE(Active("MenuCanvas/ModeSelection"));
}

TEST_F(LevelSelectionTest, TheLevelSelectionReturnOpensTheBaseListEveryTime) {
  PrefsManager::SetComeForLevelSelection(1);
  PrefsManager::SetLevelMode(2);
  PrefsManager::SetDesertLevelLocking(4);
  // Two arrivals, because this flag is not cleared: it still reads 1 after each, unlike the
  // mode-selection flag.
  for (int arrival = 0; arrival < 2; ++arrival) {
    OpenMenu();
    EXPECT_FALSE(Active("MenuCanvas"));
    EXPECT_TRUE(Active("LevelSelectionCanvas/BaseLevels"));
    EXPECT_FALSE(Active("LevelSelectionCanvas/Modes"));
    EXPECT_FALSE(Locked("BaseLevels", 4)) << "the buttons follow the stored world's counter";
    EXPECT_EQ(PrefsManager::GetComeForLevelSelection(), 1);
  }
}

TEST_F(LevelSelectionTest, AStoredLevelModeOutsideTheWorldsShowsTheFirstList) {
  PrefsManager::SetComeForLevelSelection(0);
  OpenMenu();
  OpenWorlds();
  ASSERT_TRUE(Press("MenuCanvas/Modes/Base"));
  // Written after the world choice, which stores a mode of its own, and before Play, which picks
  // the list from it.
  PrefsManager::SetLevelMode(7);
  LogCapture log;
  ASSERT_TRUE(Press("DogSelectionCanvas/Play"));
  EXPECT_TRUE(Active("LevelSelectionCanvas/BaseLevels"));
  EXPECT_TRUE(log.ContainsError("\"selectMode\""));
  Frames(1);
  EXPECT_TRUE(Locked("BaseLevels", 1)) << "buttons keep their scene state for an unknown world";
}

TEST_F(LevelSelectionTest, FreeRoamFromTheLevelCanvasKeepsTheStoredLevelAndWorld) {
  PrefsManager::SetCurrentLevel(4);
  PrefsManager::SetLevelMode(0);
  OpenMenu();
  ASSERT_TRUE(Press("MenuCanvas/Buttons/Play"));
  ASSERT_TRUE(Press("MenuCanvas/ModeSelection/Free"));
  // In free mode the same Play button loads GamePlay directly, without passing the level list.
  ASSERT_TRUE(Press("DogSelectionCanvas/Play"));
  EXPECT_EQ(PrefsManager::GetGameMode(), "free");
  EXPECT_EQ(PrefsManager::GetCurrentLevel(), 4);
  EXPECT_EQ(PrefsManager::GetLevelMode(), 0);
  Frames(1);
  EXPECT_EQ(director_->activeSceneName(), "GamePlay");
}

TEST_F(LevelSelectionTest, AnUnknownEnvironmentChoiceOnlyClicks) {
  OpenMenu();
  LevelSelecionHandler& handler = *At("LevelSelectionCanvas").GetComponent<LevelSelecionHandler>();
  // A valid choice would replace this with "challange", so it serves as the marker that nothing
  // was written.
  PrefsManager::SetGameMode("free");
  handler.ChallangeMode(3);
  EXPECT_EQ(PrefsManager::GetGameMode(), "free");
  EXPECT_EQ(PrefsManager::GetLevelMode(), 1) << "the value stored when never written";
}

}  // namespace
}  // namespace ark
