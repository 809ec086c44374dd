#include "level/GuidanceMarker.h"

#include <gtest/gtest.h>

#include "level/ParkAnimal.h"
#include "level/ParkVehicle.h"
#include "level_test_scene.h"
#include "platform/transform.h"

namespace ark {
namespace {

// A level whose first task is a parking place and whose second an animal's pen.
class GuidanceMarkerTest : public testing::Test {
 protected:
  GuidanceMarkerTest() {
    GameObject& level = scene.AddLevel(LevelType::Drive, 0, {0, 0.8f, 0});
    Goal(scene.AddObjective(level, "Park at the zoo"), {30, 0, 40}).AddComponent<ParkVehicle>();
    Goal(scene.AddObjective(level, "Walk it into the pen"), {-20, 0, 0}).AddComponent<ParkAnimal>();
    scene.AddVehicle();
    GameObject& object = scene.world.CreateObject("TaskMarker");
    marker = &object.AddComponent<GuidanceMarker>();
    visual = &scene.world.CreateObject("Visual", &object.transform());
    marker->visual = visual;
    marker->distanceLabel = &scene.world.CreateObject("Distance").AddComponent<Text>();
    UiManagetObjective& hud = scene.hud();
    hud.ObjectiveKeys = &scene.world.CreateObject("Keys").AddComponent<Text>();
    hud.DriveKeys = "drive keys";
    hud.WalkKeys = "walk keys";
    scene.Start();
    scene.hud().HideObjectivePannel();  // the briefing; the first task's card comes up
    first_card_keys = scene.hud().ObjectiveKeys->text;
    scene.CloseObjectivePanels();
  }
  GameObject& Goal(GameObject& objective, Vec3 at) {
    GameObject& goal = scene.world.CreateObject("Goal", &objective.transform());
    goal.transform().SetPosition(at);
    return goal;
  }

  level_test::LevelScene scene;
  GuidanceMarker* marker = nullptr;
  GameObject* visual = nullptr;
  std::string first_card_keys;
};

// Each task's card shows the keys it is played with before the controls switch over.
TEST_F(GuidanceMarkerTest, ATasksCardShowsTheKeysOfItsTarget) {
  EXPECT_EQ(first_card_keys, "drive keys");
  scene.manager().TaskCompleted();  // the next card waits behind the open one
  scene.hud().HideObjectivePannel();
  EXPECT_EQ(scene.hud().ObjectiveKeys->text, "walk keys");
}

TEST_F(GuidanceMarkerTest, HangsOverTheCurrentTasksTargetAndTellsItsDistance) {
  const Vec3 truck = scene.manager().SelectedPlayer->transform().position();
  const auto expect_over = [&](Vec3 target) {
    const Vec3 at = marker->transform().position();
    EXPECT_NEAR(at.x, target.x, 1e-3f);
    EXPECT_NEAR(at.z, target.z, 1e-3f);
    EXPECT_NEAR(at.y, target.y + marker->hover, marker->bob + 1e-3f);
    EXPECT_TRUE(visual->activeSelf());
    EXPECT_EQ(marker->distanceLabel->text,
              std::to_string(static_cast<int>(std::lround(glm::distance(truck, target)))) + " m");
  };
  expect_over({30, 0, 40});
  GameObject& spot = *marker->CurrentTarget();
  spot.AddComponent<BoxCollider>().SetEnabled(false);  // parked there: the volume is off
  scene.Step();
  EXPECT_FALSE(visual->activeSelf()) << "no arrow over a truck that has parked";
  scene.manager().TaskCompleted();
  scene.CloseObjectivePanels();
  expect_over({-20, 0, 0});

  scene.manager().TaskCompleted();  // the level is done: nothing left to point at
  scene.Step(2);
  EXPECT_FALSE(visual->activeSelf());
  EXPECT_TRUE(marker->distanceLabel->text.empty());
}

}  // namespace
}  // namespace ark
