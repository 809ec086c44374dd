// The objective sequence of a level: advancing, stage breaks, free roam with its shuffle and
// coins, and the bus's endless drop-off points.

#include "level/LevelProperties.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "level_test_scene.h"
#include "platform/transform.h"

namespace ark::level_test {
namespace {

using Names = std::vector<std::string>;

// Keeps the order of the list, so two results can be compared as sequences or used as map keys.
// Handles are dereferenced without a test, so none may be null.
Names NamesOf(const std::vector<Handle<GameObject>>& objects) {
  Names names;
  for (const auto& object : objects) names.push_back(object->name());
  return names;
}

TEST(LevelSequence, ThreeObjectivesRunInOrderThenTheLevelCompletes) {
  LevelScene scene;
  scene.AddLevel(LevelType::Drive, 3);
  scene.AddVehicle();
  scene.Start();
  // Closes the briefing and task cards that Start brings up, which hold the game at time scale 0
  // while they are open.
  scene.CloseObjectivePanels();
  GameObject& complete = scene.panel(&UiManagetObjective::Complete);

  EXPECT_EQ(scene.ActiveObjectives(), Names{"Level 1 objective 1"});
  scene.manager().TaskCompleted();
  EXPECT_EQ(scene.ActiveObjectives(), Names{"Level 1 objective 2"});
  // One letter is there right after the call, without a step in between: the first character is
  // written when typing starts.
  EXPECT_EQ(scene.objectiveText(), "O") << "the new statement starts typing at once";
  scene.CloseObjectivePanels();
  scene.manager().TaskCompleted();
  EXPECT_EQ(scene.ActiveObjectives(), Names{"Level 1 objective 3"});
  // Two tasks are done and the third is running. Reaching the last objective must not count as
  // completing it.
  EXPECT_FALSE(scene.level().CheckComplete());
  EXPECT_FALSE(complete.activeSelf());
  scene.CloseObjectivePanels();
  scene.manager().TaskCompleted();
  EXPECT_TRUE(complete.activeSelf());
  EXPECT_TRUE(scene.level().CheckComplete());
}

TEST(LevelSequence, FreeRoamShufflesAndPaysForEveryTaskButTheLast) {
  LevelScene scene;
  PrefsManager::SetGameMode("free");
  PrefsManager::SetCoinsValue(40);
  scene.AddFreeLevel(4);
  scene.AddVehicle();
  // The generator is seeded before Start because the shuffle happens during set-up.
  scene.world.random().Seed(3);
  scene.Start();
  scene.CloseObjectivePanels();

  const Names order = NamesOf(scene.level().LevelObjective);
  // The order of creation, against which the shuffled list is checked twice: it must differ, and
  // it must still hold the same four objectives with none lost or doubled.
  const Names created{"Free Level objective 1", "Free Level objective 2", "Free Level objective 3",
                      "Free Level objective 4"};
  EXPECT_NE(order, created) << "seed 3 gives another order";
  EXPECT_TRUE(std::is_permutation(order.begin(), order.end(), created.begin()));
  // The first objective is already on at this point. The loop adds the one that follows each
  // completion, so four names are gathered from three calls.
  Names played = scene.ActiveObjectives();
  std::vector<int> wallet;
  for (int task = 0; task < 3; ++task) {
    scene.manager().TaskCompleted();
    scene.CloseObjectivePanels();
    const Names on = scene.ActiveObjectives();
    played.insert(played.end(), on.begin(), on.end());
    wallet.push_back(PrefsManager::GetCoinsValue());
  }
  EXPECT_EQ(played, order);
  // The wallet starts at 40 and gains 500 for each of the first three tasks.
  EXPECT_EQ(wallet, (std::vector<int>{540, 1040, 1540}));
  EXPECT_FALSE(scene.panel(&UiManagetObjective::Complete).activeSelf());
  // The fourth completion ends the level, which brings up the complete screen and leaves the
  // wallet at 1540.
  scene.manager().TaskCompleted();
  EXPECT_EQ(PrefsManager::GetCoinsValue(), 1540);
  EXPECT_TRUE(scene.panel(&UiManagetObjective::Complete).activeSelf());
}

// Three names have 3! = 6 orders, so 6000 rounds should give about 1000 of each. The standard
// deviation of one count is about 29, which puts the tolerance of 150 at roughly five deviations:
// wide enough for chance, narrow enough to expose a biased shuffle.
TEST(LevelSequence, ReshuffleGivesEveryOrderAlike) {
  World world;
  auto& level = world.CreateObject("level").AddComponent<LevelProperties>();
  std::vector<Handle<GameObject>> objects;
  for (const char* name : {"a", "b", "c"}) objects.emplace_back(&world.CreateObject(name));
  std::map<Names, int> seen;
  constexpr int kRounds = 6000;
  for (int round = 0; round < kRounds; ++round) {
    // The list is shuffled in place from the result of the round before. An even shuffle does not
    // depend on its starting order, so no reset is needed.
    level.reshuffle(objects);
    ++seen[NamesOf(objects)];
  }
  ASSERT_EQ(seen.size(), 6u);
  for (const auto& [order, count] : seen)
    EXPECT_NEAR(count, kRounds / 6, 150) << order[0] << order[1];
}

TEST(LevelSequence, BusInFreeRoamDrivesToRandomDropOffPointsForever) {
  LevelScene scene;
  PrefsManager::SetGameMode("free");
  PrefsManager::SetCoinsValue(0);
  GameObject& level = scene.AddFreeLevel(2);
  std::vector<GameObject*> markers;
  for (float x : {0.0f, 40.0f, 80.0f}) markers.push_back(&scene.AddDropPosition(level, {x, 0, 50}));
  // The flag makes the vehicle a bus, and that is what replaces the objective sequence with
  // drop-off points.
  scene.AddVehicle(true);
  scene.Start();
  scene.CloseObjectivePanels();

  std::map<const GameObject*, int> picked;
  for (int task = 0; task < 30; ++task) {
    scene.manager().TaskCompleted();
    EXPECT_TRUE(scene.ActiveObjectives().empty());
    std::vector<GameObject*> on;
    // A drop-off point is switched through the object two levels above its marker, so that
    // ancestor is asked and not the marker itself.
    for (GameObject* marker : markers)
      if (marker->transform().parent()->parent()->gameObject().activeSelf()) on.push_back(marker);
    // Asserted, not merely expected, because the lines below index the first element.
    ASSERT_EQ(on.size(), 1u) << "after task " << task;
    EXPECT_EQ(scene.manager().mapPath->Target.get(), on[0]);
    ++picked[on[0]];
    // The objective index stays at 0 however many drop-offs are made. This is why the level cannot
    // complete, and the wallet stays at 0 as well.
    EXPECT_EQ(scene.level().currentobjective, 0);
  }
  EXPECT_EQ(picked.size(), markers.size()) << "every point comes up in 30 tasks";
  EXPECT_FALSE(scene.level().CheckComplete());
  EXPECT_FALSE(scene.panel(&UiManagetObjective::Complete).activeSelf());
  EXPECT_EQ(PrefsManager::GetCoinsValue(), 0);
}

TEST(LevelSequence, ObjectiveWithoutStatementIsSkippedButFreeRoamStillPays) {
  LevelScene scene;
  PrefsManager::SetGameMode("free");
  PrefsManager::SetCoinsValue(0);
  GameObject& level = scene.AddFreeLevel(1);
  // A plain object with no statement component. It is switched off by hand because it does not
  // come from the scene's own helper.
  GameObject& bare = scene.world.CreateObject("bare", &level.transform());
  bare.SetActive(false);
  level.GetComponent<LevelProperties>()->LevelObjective.emplace_back(&bare);
  // The flag is off during Start so the bare objective stays second, then set again before the
  // task completes so that the payment applies.
  level.GetComponent<LevelProperties>()->freemode = false;  // keep the order for this case
  scene.AddVehicle();
  scene.Start();
  scene.CloseObjectivePanels();
  scene.level().freemode = true;

  scene.manager().TaskCompleted();
  // The sequence moves on to the bare objective but does not switch it on. It was not past the end
  // of the list, so the complete screen stays away and the 500 coins are paid.
  EXPECT_TRUE(scene.ActiveObjectives().empty());
  EXPECT_FALSE(scene.panel(&UiManagetObjective::Complete).activeSelf());
  EXPECT_EQ(PrefsManager::GetCoinsValue(), 500);
}

// Complete screen at once; the next objective 1 s of game time later; its text handed over
// 1.5 s after that; the text types 4 s after the player presses on.
TEST(LevelSequence, StageBreakWaitsInGameTimeAcrossAPause) {
  // Counted in game time from the finished task, the stage comes on at 1 s, its text is handed
  // over at 2.5 s and, with the press right after the stage appears, the panel shows at about 5 s.
  LevelScene scene;
  GameObject& level = scene.AddLevel(LevelType::Drive, 1);
  GameObject& stage = scene.AddObjective(level, "Second stage", true);
  scene.AddVehicle();
  scene.Start();
  scene.CloseObjectivePanels();
  UiManagetObjective& hud = scene.hud();

  const double reached = scene.gameTime();
  scene.manager().TaskCompleted();
  EXPECT_TRUE(scene.panel(&UiManagetObjective::Complete).activeSelf());
  EXPECT_TRUE(scene.ActiveObjectives().empty());
  scene.Run(0.5f);
  // Half a second has passed when the pause begins. The 2 s spent paused must not count, so the
  // stage is still due half a second after Resume.
  hud.ShowPause();
  scene.Run(2);
  hud.Resume();
  const double stage_on = scene.RunUntil([&] { return stage.activeSelf(); });
  EXPECT_NEAR(stage_on - reached, 1, 0.03);
  EXPECT_FALSE(scene.objectivePanel().activeSelf()) << "a stage's text waits for the player";

  hud.NextObjective();
  const double pressed = scene.gameTime();
  EXPECT_TRUE(scene.panel(&UiManagetObjective::Loading).activeSelf());
  EXPECT_FALSE(scene.panel(&UiManagetObjective::Complete).activeSelf());
  const double handed = scene.RunUntil([&] { return !hud.statment.empty(); });
  EXPECT_NEAR(handed - stage_on, 1.5, 0.03);
  EXPECT_EQ(hud.statment, "Second stage");
  const double shown = scene.RunUntil([&] { return scene.objectivePanel().activeSelf(); });
  EXPECT_NEAR(shown - pressed, 4, 0.03);
  EXPECT_FALSE(scene.panel(&UiManagetObjective::Loading).activeSelf());
  EXPECT_EQ(scene.world.time().timeScale(), 0);
  EXPECT_EQ(scene.controlsAlpha(), 1) << "the controls stay visible behind the panel";
  // The time scale is 0 here and the text still completes, so typing does not depend on game time.
  scene.Run(1.5f);
  EXPECT_EQ(scene.objectiveText(), "Second stage");
}

TEST(LevelSequence, DevelopmentKeyAdvancesOneObjectivePerPress) {
  LevelScene scene;
  scene.AddLevel(LevelType::Drive, 3);
  scene.AddVehicle();
  scene.Start();
  scene.CloseObjectivePanels();

  scene.PressP();
  // Further frames without a new press must not advance again.
  scene.Step(3);
  EXPECT_EQ(scene.level().currentobjective, 1);
  EXPECT_EQ(scene.ActiveObjectives(), Names{"Level 1 objective 2"});
  // The cards have not been closed since the first press, so the key also works while the new
  // task's card is up.
  scene.PressP();
  EXPECT_EQ(scene.level().currentobjective, 2);
}

}  // namespace
}  // namespace ark::level_test
