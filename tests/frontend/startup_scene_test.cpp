// The start-up scene in process: analytics starts, the level-selection return of the last run
// is forgotten, the screen stays awake, and the menu opens through the loading screen 3 s of
// game time later, not earlier.

#include <gtest/gtest.h>

#include "frontend/SceneSwitch_TX.h"
#include "menu_scene_fixture.h"
#include "platform/analytics.h"
#include "platform/application.h"
#include "platform/audio.h"
#include "platform/loading_screen.h"
#include "state/PrefsManager.h"

namespace ark {
namespace {

class StartupSceneTest : public MenuSceneTest {};

TEST_F(StartupSceneTest, OpensTheMenuThreeSecondsLaterWithTheReturnFlagCleared) {
  AnalyticsSdk::Reset();
  AnalyticsSdk::SetDirectory(dir_.path().string());
  Screen::SetSleepTimeout(Screen::kSystemSetting);
  PrefsManager::SetComeForLevelSelection(1);
  ASSERT_TRUE(director_->LoadNow("0")) << director_->lastError();
  EXPECT_TRUE(AnalyticsSdk::initialized());
  Frames(1);
  EXPECT_EQ(PrefsManager::GetComeForLevelSelection(), 0);
  EXPECT_EQ(Screen::sleepTimeout(), Screen::kNeverSleep);
  Frames(2 * 60 + 55);
  EXPECT_EQ(director_->activeSceneName(), "Startup");
  Frames(10);
  EXPECT_EQ(director_->activeSceneName(), "MenuScene");
  Frames(2);
  EXPECT_TRUE(Active("MenuCanvas")) << "a fresh launch opens the main menu, not the level list";
  EXPECT_FALSE(Active("LevelSelectionCanvas"));
  AnalyticsSdk::Reset();
  Screen::SetSleepTimeout(Screen::kSystemSetting);
}

TEST_F(StartupSceneTest, TheMenuLiftsAPauseLeftByTheGameplayScene) {
  AudioListener::SetPause(true);
  OpenMenu();
  EXPECT_FALSE(AudioListener::pause());
}

TEST_F(StartupSceneTest, ASceneSwitchMovesOnToTheMenuThroughTheLoadingScreen) {
  GameObject& holder = world().CreateObject("Switch");
  holder.AddComponent<SceneLoader>();
  holder.AddComponent<SceneSwitch_TX>();
  Frames(2);
  EXPECT_EQ(director_->activeSceneName(), "MenuScene");
}

}  // namespace
}  // namespace ark
