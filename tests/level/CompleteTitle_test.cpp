// The complete panel's title at a stage break and at the end of the level.

#include "level/CompleteTitle.h"

#include <gtest/gtest.h>

#include "level_test_scene.h"

namespace ark {
namespace {

TEST(CompleteTitle, SaysStageAtAStageBreakAndLevelAtTheEnd) {
  level_test::LevelScene scene;
  GameObject& level = scene.AddLevel(LevelType::Drive, 0);
  scene.AddObjective(level, "First delivery");
  scene.AddObjective(level, "Second delivery", true);
  scene.AddVehicle();
  GameObject& panel = scene.panel(&UiManagetObjective::Complete);
  Text& title = scene.world.CreateObject("Title", &panel.transform()).AddComponent<Text>();
  panel.AddComponent<CompleteTitle>().title = &title;
  scene.Start();
  scene.CloseObjectivePanels();

  // The second objective is still to come after this one, so the panel must announce a stage and
  // not the level.
  scene.manager().TaskCompleted();
  ASSERT_TRUE(panel.activeSelf());
  EXPECT_EQ(title.text, "STAGE COMPLETE");

  // Hidden by hand, so the next assertion proves that the panel was shown again and that its title
  // is worked out anew on each of these two showings.
  panel.SetActive(false);
  scene.manager().TaskCompleted();
  ASSERT_TRUE(panel.activeSelf());
  EXPECT_EQ(title.text, "LEVEL COMPLETE");
}

}  // namespace
}  // namespace ark
