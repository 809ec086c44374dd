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

// A first Enter writes the rest of a card at once, a second closes it (or brings up the next
// card, which has its own heading and becomes the task line).
TEST_F(HudKeysTest, EnterFinishesTheTextThenClosesTheCard) {
  ASSERT_TRUE(scene.objectivePanel().activeSelf());
  ASSERT_TRUE(scene.hud().typing());
  const std::string briefing = scene.level().LevelStatment;
  EXPECT_LT(scene.objectiveText().size(), briefing.size());
  Tap(Key::Enter);
  EXPECT_TRUE(scene.objectivePanel().activeSelf());
  EXPECT_EQ(scene.objectiveText(), briefing);
  EXPECT_EQ(scene.objectiveTitle(), "OBJECTIVE");
  scene.Run(1);
  EXPECT_EQ(scene.objectiveText(), briefing) << "the stopped typewriter writes nothing more";

  Tap(Key::Enter);  // the briefing closes, the first task's card comes up
  EXPECT_TRUE(scene.objectivePanel().activeSelf());
  EXPECT_EQ(scene.objectiveTitle(), "TASK 1 OF 2");
  const std::string task = scene.taskLine();
  EXPECT_FALSE(task.empty());
  Tap(Key::Enter);
  EXPECT_EQ(scene.objectiveText(), task);
  EXPECT_EQ(scene.world.time().timeScale(), 0);
  Tap(Key::Enter);
  EXPECT_FALSE(scene.objectivePanel().activeSelf());
  EXPECT_EQ(scene.world.time().timeScale(), 1);
  EXPECT_EQ(scene.taskLine(), task) << "the task line stays while the task runs";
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
