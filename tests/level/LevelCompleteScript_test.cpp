/*
 * Opens the HUD's complete panel for chosen environments and levels, then checks what its script
 * stores, shows and loads. The fixture wires the script once and starts the scene; a test then
 * stores a mode and level and switches the panel on, and that activation does the unlocking, the
 * wallet label and the sounds. The button handlers are called directly, and the scenes they ask
 * for are read back from a recorded list of loads. Between openings the panel has to be off again,
 * or switching it on would trigger nothing.
 */
#include "level/LevelCompleteScript.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "level_test_scene.h"
#include "platform/log.h"

namespace ark {
namespace {

using level_test::LevelScene;

constexpr int kMenuIndex = level_test::kGamePlayIndex - 1;

// The gameplay scene with the complete panel's script, its wallet label, Next button, star
// display and loading overlay, a gameplay sound for it to remove, and the sound manager.
class LevelCompleteScriptTest : public testing::Test {
 protected:
  // The references are wired before Start. The star display is left out here because Open supplies
  // a new one each time.
  LevelCompleteScriptTest() {
    sounds = &scene.AddSoundManager();
    GameObject& panel = Panel();
    script = &panel.AddComponent<LevelCompleteScript>();
    wallet = &scene.world.CreateObject("AllCoin", &panel.transform()).AddComponent<Text>();
    script->allcoin = wallet;
    script->nextbutton = &scene.world.CreateObject("Next", &panel.transform());
    script->LOADING = &Loading();
    gameplay_sound = &scene.world.CreateObject("Horn").AddComponent<AudioSource>();
    script->audio = gameplay_sound;
    scene.Start();
  }

  GameObject& Panel() { return scene.panel(&UiManagetObjective::Complete); }
  GameObject& Loading() { return scene.panel(&UiManagetObjective::Loading); }
  AudioSource& Music() { return *sounds->gameObject().GetComponent<AudioSource>(); }
  // The effects source sits on a separate object from the music source, so one can be silenced
  // while the other plays the jingle.
  AudioSource& Effects() { return *sounds->resource->GetComponent<AudioSource>(); }

  // Switches the panel on at `level` of environment `mode`, with a fresh star display.
  void Open(int mode, int level) {
    // Mode and level go into the store before the panel comes on, because the script reads them
    // during activation.
    PrefsManager::SetLevelMode(mode);
    PrefsManager::SetCurrentLevel(level);
    // A new star object is needed per opening, since leaving the panel through a handler destroys
    // the current one.
    script->starobj = &scene.world.CreateObject("Stars", &Panel().transform());
    Panel().SetActive(true);
  }
  // As the result counter leaves it: the game frozen behind the panel, nothing loading.
  void OpenFrozen(int mode, int level) {
    Open(mode, level);
    // Everything ExpectLeft looks at is first put into the opposite state: time frozen, no loads,
    // overlay off, no clip. A passing check can then come only from the handler.
    scene.world.time().SetTimeScale(0);
    scene.scenes.loads.clear();
    Loading().SetActive(false);
    Effects().clip = AudioClip();
  }
  // The panel has left as a control handler leaves it.
  void ExpectLeft(const std::vector<int>& loads) {
    EXPECT_EQ(scene.scenes.loads, loads);
    EXPECT_TRUE(Loading().activeSelf());
    // Destruction is deferred, so this has to be asked before the next Step, while the object
    // still exists and is merely marked.
    EXPECT_TRUE(scene.world.IsDestroyPending(*script->starobj));
    EXPECT_FLOAT_EQ(scene.world.time().timeScale(), 1);
    EXPECT_TRUE(Effects().clip == sounds->click);
  }

  LevelScene scene;
  SoundManager* sounds = nullptr;
  LevelCompleteScript* script = nullptr;
  Text* wallet = nullptr;
  AudioSource* gameplay_sound = nullptr;
};

TEST_F(LevelCompleteScriptTest, CompletingTheFurthestLevelOfAnEnvironmentUnlocksTheNextOne) {
  struct Case {
    int mode;
    int level;
    int base_after, snow_after, desert_after;  // from 5, 3 and 3
  };
  // Level 29 is the third snow level counted from 27, which equals the stored 3, so the counter
  // becomes 4; level 28 is the second and changes nothing. Desert level 39 is likewise the third
  // counted from 37. Base level 7 moves 5 to 6 and not to 8: the counter goes up by one, it is not
  // set from the level.
  const Case cases[] = {
      {0, 5, 6, 3, 3},  {0, 7, 6, 3, 3},   // the furthest level or past it
      {0, 4, 5, 3, 3},                     // an earlier level
      {1, 29, 5, 4, 3}, {1, 28, 5, 3, 3},  // snow levels count from 27
      {2, 39, 5, 3, 4}, {2, 38, 5, 3, 3},  // desert levels count from 37
      {3, 39, 5, 3, 3},                    // no such environment
  };
  for (const Case& c : cases) {
    // The counters are stored again per case because an unlock from the case before would carry
    // over.
    PrefsManager::SetLevelLocking(5);
    PrefsManager::SetSnowLevelLocking(3);
    PrefsManager::SetDesertLevelLocking(3);
    Open(c.mode, c.level);
    EXPECT_EQ(PrefsManager::GetLevelLocking(), c.base_after) << c.mode << "/" << c.level;
    EXPECT_EQ(PrefsManager::GetSnowLevelLocking(), c.snow_after) << c.mode << "/" << c.level;
    EXPECT_EQ(PrefsManager::GetDesertLevelLocking(), c.desert_after) << c.mode << "/" << c.level;
    Panel().SetActive(false);
  }
}

TEST_F(LevelCompleteScriptTest, TheHudOpeningThePanelRaisesTheBaseCounterOnce) {
  PrefsManager::SetLevelMode(0);
  PrefsManager::SetCurrentLevel(1);  // nothing stored yet: the counter reads 1 here, 0 in the HUD
  // Opening through the HUD runs its own code together with the script's activation. A second
  // raise during the same opening would leave 3 instead of 2.
  scene.hud().ShowComplete();
  EXPECT_TRUE(Panel().activeSelf());
  EXPECT_EQ(PrefsManager::GetLevelLocking(), 2);
}

TEST_F(LevelCompleteScriptTest, OpeningShowsTheWalletPlaysTheJingleAndRemovesTheGameplaySound) {
  PrefsManager::SetCoinsValue(12345);
  // The effects source is given something to play first, so finding it silent later shows that the
  // opening stopped it.
  Effects().clip = sounds->click;
  Effects().Play();
  Open(0, 3);
  EXPECT_EQ(wallet->text, "12345");
  EXPECT_TRUE(Music().clip == sounds->LevelComplete);
  EXPECT_TRUE(Music().isPlaying());
  EXPECT_FALSE(Effects().isPlaying());
  // The removal takes effect with the step. Just the AudioSource goes; the object that carried it
  // stays in the world.
  scene.Step();
  ASSERT_NE(scene.world.Find("Horn"), nullptr);
  EXPECT_EQ(scene.world.Find("Horn")->GetComponent<AudioSource>(), nullptr);
}

TEST_F(LevelCompleteScriptTest, NextIsOfferedBelowTheLastLevelAndAtTheLastLevelsStageBreaks) {
  scene.manager().Levels.clear();
  GameObject* last = nullptr;
  for (int level = 1; level <= 3; ++level) last = &scene.AddLevel(LevelType::Drive, 2);
  LevelProperties& playing = *last->GetComponent<LevelProperties>();
  // Start has already run without these levels, so the level being played is assigned by hand.
  scene.manager().CurrentLevelProperties = &playing;
  struct Case {
    int mode;
    int level;
    int objective;  // reached in the level being played; 2 = all done
    bool offered;
  };
  // With three levels in the list, level 2 has a successor, while 3 and 4 are at or past the end.
  // The last case is level 3 with objective 1 of 2 reached: a stage break, where Next must stay
  // available to continue the same level.
  for (const Case& c :
       {Case{0, 2, 2, true}, Case{0, 3, 2, false}, Case{2, 4, 2, false}, Case{0, 3, 1, true}}) {
    playing.currentobjective = c.objective;
    // Switched on beforehand, so a hidden button is the work of this opening and not left over
    // from the previous case.
    script->nextbutton->SetActive(true);
    Open(c.mode, c.level);
    EXPECT_EQ(script->nextbutton->activeSelf(), c.offered) << c.level << " at " << c.objective;
    Panel().SetActive(false);
  }
  scene.manager().Levels.clear();
  script->nextbutton->SetActive(true);
  Open(0, 3);
  EXPECT_TRUE(script->nextbutton->activeSelf()) << "without a level list the last one is unknown";
}

TEST_F(LevelCompleteScriptTest, NextPlaysTheFollowingLevelOrLeavesTheSnowForTheModeChoice) {
  struct Case {
    int mode;
    int level;
    int load;
    int mode_selection_flag;
  };
  // Leaving for the menu needs both the snow mode and level 36. The same level in mode 0 simply
  // continues with 37, and so does a snow level before the last.
  const Case cases[] = {
      {1, 36, kMenuIndex, 1},  // the snow environment ends: back to the menu's mode choice
      {1, 30, level_test::kGamePlayIndex, 0},
      {0, 36, level_test::kGamePlayIndex, 0},
      {2, 40, level_test::kGamePlayIndex, 0},
  };
  for (const Case& c : cases) {
    PrefsManager::SetComeForModeSelection(0);
    OpenFrozen(c.mode, c.level);
    script->NextButtonEvent();
    // The level is advanced even when the menu is loaded, so the store already holds 37 when the
    // snow ends.
    EXPECT_EQ(PrefsManager::GetCurrentLevel(), c.level + 1);
    EXPECT_EQ(PrefsManager::GetComeForModeSelection(), c.mode_selection_flag) << c.level;
    EXPECT_FALSE(Panel().activeSelf());
    ExpectLeft({c.load});
    scene.Step();
  }
}

TEST_F(LevelCompleteScriptTest, ReplayReloadsTheLevelAndHomeGoesToTheMenu) {
  for (const bool home : {false, true}) {
    SCOPED_TRACE(home ? "Home" : "Replay");
    OpenFrozen(0, 12);
    if (home)
      script->RedirectHome();
    else
      script->ReplayButtonEvent();
    // Unlike Next, both exits leave the stored level at 12 and the mode choice flag unset.
    EXPECT_EQ(PrefsManager::GetCurrentLevel(), 12);
    EXPECT_EQ(PrefsManager::GetComeForModeSelection(), 0);
    EXPECT_EQ(Panel().activeSelf(), home) << "Home leaves the panel up under the loading";
    ExpectLeft({home ? kMenuIndex : level_test::kGamePlayIndex});
    // Home does not close the panel itself, so it is closed here.
    Panel().SetActive(false);
    scene.Step();
  }
}

TEST_F(LevelCompleteScriptTest, WithoutSoundManagerThePanelStillWorksAndSaysSo) {
  LogCapture log;
  scene.world.Destroy(sounds->gameObject());
  // The manager unregisters once its destruction is carried out, which takes a step.
  scene.Step();
  ASSERT_EQ(SoundManager::Instance, nullptr);
  Open(0, 1);
  script->ReplayButtonEvent();
  EXPECT_TRUE(log.ContainsError("no SoundManager is registered; the level-complete jingle"));
  EXPECT_TRUE(log.ContainsError("no SoundManager is registered; the click"));
  // ExpectLeft cannot be used here because it reads the destroyed manager. The loads were not
  // cleared after opening either, so this also shows that opening the panel loads nothing.
  EXPECT_EQ(scene.scenes.loads, std::vector<int>{level_test::kGamePlayIndex});
}

}  // namespace
}  // namespace ark
