// Enter and Escape over the HUD's screens, pressed through the input as a keyboard would.

#include "level/HudKeys.h"

#include <gtest/gtest.h>

#include "level_test_scene.h"

namespace ark {
namespace {

using level_test::LevelScene;

class HudKeysTest : public testing::Test {
 protected:
  HudKeysTest() {
    scene.AddLevel(LevelType::Drive, 2);
    scene.AddVehicle();
    scene.world.CreateObject("Keys").AddComponent<HudKeys>().hud = &scene.hud();
    scene.Start();
  }

  void Tap(Key key) {
    scene.world.input().Press(key);
    scene.Step();
    scene.world.input().Release(key);
    scene.Step();
  }

  bool On(Handle<GameObject> UiManagetObjective::*screen) {
    return scene.panel(screen).activeSelf();
  }

  LevelScene scene;
};

TEST_F(HudKeysTest, EnterReadsThroughTheWaitingTextsThenPlayResumes) {
  ASSERT_TRUE(scene.objectivePanel().activeSelf());
  Tap(Key::Enter);  // the briefing
  EXPECT_TRUE(scene.objectivePanel().activeSelf());
  EXPECT_EQ(scene.world.time().timeScale(), 0);
  Tap(Key::Enter);  // the first statement
  EXPECT_FALSE(scene.objectivePanel().activeSelf());
  EXPECT_EQ(scene.world.time().timeScale(), 1);
}

TEST_F(HudKeysTest, EscapeTogglesPauseButNeverOverAnotherScreen) {
  Tap(Key::Escape);  // the objective panel owns the pause
  EXPECT_FALSE(On(&UiManagetObjective::Pause));

  scene.CloseObjectivePanels();
  Tap(Key::Escape);
  EXPECT_TRUE(On(&UiManagetObjective::Pause));
  EXPECT_EQ(scene.world.time().timeScale(), 0);
  Tap(Key::Escape);
  EXPECT_FALSE(On(&UiManagetObjective::Pause));
  EXPECT_EQ(scene.world.time().timeScale(), 1);

  scene.hud().ShowComplete();
  Tap(Key::Escape);
  EXPECT_FALSE(On(&UiManagetObjective::Pause));
}

}  // namespace
}  // namespace ark
