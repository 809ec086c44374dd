// The autopilot playing small levels built in code: the screens it must get past, the task it
// must do with the vehicle, and the one line it ends with.

#include <gtest/gtest.h>

#include <string>

#include "../level/level_test_scene.h"
#include "app/autopilot.h"
#include "level/DriveTruckAgain.h"
#include "level/MoneyCounterAdd.h"
#include "level/ParkVehicle.h"
#include "platform/button.h"
#include "platform/transform.h"

namespace ark {
namespace {

using level_test::LevelScene;

// Holds a drive level with a vehicle, a closable objective panel and a results panel, but no
// objectives. A test adds those first, then starts the scene, creates the autopilot and hands it
// to Play.
class AutopilotLevelTest : public testing::Test {
 protected:
  AutopilotLevelTest() {
    level = &scene.AddLevel(LevelType::Drive);
    scene.AddVehicle();
    AddButton(scene.objectivePanel(), "Close", "HideObjectivePannel");
    BuildResults();
  }

  // A control under `parent` bound to the HUD's `operation`, as the scene file binds them.
  void AddButton(GameObject& parent, const char* name, const char* operation) {
    auto& button = scene.world.CreateObject(name, &parent.transform()).AddComponent<Button>();
    button.onClick.push_back({&scene.hud().gameObject(), "UiManagetObjective", operation, {}});
  }
  // The complete panel's counter, its figures and its buttons (continue among them).
  void BuildResults() {
    GameObject& panel = scene.panel(&UiManagetObjective::Complete);
    auto& counter = panel.AddComponent<MoneyCounterAdd>();
    counter.rate = 0.02f;
    counter.coinsSource = &panel.AddComponent<AudioSource>();
    for (const char* name : {"Extra", "Reward", "Wallet"})
      counter.rewradMoneyText.emplace_back(
          &scene.world.CreateObject(name, &panel.transform()).AddComponent<Text>());
    GameObject& buttons = scene.world.CreateObject("Buttons", &panel.transform());
    // Hidden at first, so the autopilot can't press on before the counter has finished and shown
    // them.
    buttons.SetActive(false);
    counter.AllButton = &buttons;
    counter.DoubleRewardBtn = &scene.world.CreateObject("Double", &panel.transform());
    AddButton(buttons, "NextObjective", "NextObjective");
    results = &counter;
  }
  // An objective with a parking place whose pose stands at `at`, facing +X.
  GameObject& ParkingObjective(Vec3 at, bool new_stage = false) {
    // The objective's text includes the point, which lets a test recognise it in the autopilot's
    // report.
    GameObject& objective = scene.AddObjective(*level, "Park at " + FormatPoint(at), new_stage);
    GameObject& spot = scene.world.CreateObject("Spot", &objective.transform());
    spot.transform().SetPosition(at);
    auto& volume = spot.AddComponent<BoxCollider>();
    // A trigger lets the vehicle drive into the volume instead of colliding with it.
    volume.isTrigger = true;
    volume.size = {6, 3, 4};
    GameObject& pose = scene.world.CreateObject("VehiclePosition", &spot.transform());
    pose.transform().SetPosition(at);
    pose.transform().SetEulerAngles({0, 90, 0});
    auto& parking = spot.AddComponent<ParkVehicle>();
    parking.VehiclePosition = &pose;
    parking.ObjectToHide = &scene.world.CreateObject("Marker", &spot.transform());
    return objective;
  }

  // Frames with the autopilot until its outcome, at most `limit` seconds of them.
  AutopilotOutcome Play(Autopilot& pilot, float limit) {
    // The autopilot acts before each step so that its input applies to that frame. The loop stops
    // as soon as an outcome is known, without stepping further; if `limit` passes first, the
    // result is still Running.
    for (int frame = 0; frame < static_cast<int>(limit / level_test::kStep); ++frame) {
      pilot.BeforeFrame();
      if (pilot.outcome() != AutopilotOutcome::Running) break;
      scene.Step();
    }
    return pilot.outcome();
  }
  Vec3 VehiclePosition() { return scene.manager().SelectedPlayer->transform().position(); }

  LevelScene scene;
  GameObject* level = nullptr;
  MoneyCounterAdd* results = nullptr;
};

TEST_F(AutopilotLevelTest, DrivesToTheParkingPlaceAndEndsOnceTheResultsHaveCounted) {
  ParkingObjective({60, 0.8f, 20});
  PrefsManager::SetCoinsValue(1000);
  scene.Start();
  Autopilot pilot(scene.world, 120);

  ASSERT_EQ(Play(pilot, 120), AutopilotOutcome::Completed) << pilot.report();
  EXPECT_TRUE(results->AllButton->activeSelf());
  EXPECT_TRUE(scene.level().CheckComplete());
  EXPECT_EQ(PrefsManager::GetCoinsValue(), 1100);  // level 1 pays 100
  EXPECT_LT(glm::distance(VehiclePosition(), Vec3(60, 0.8f, 20)), 0.5f);
  // Finding the text at position 0 makes this a check that the report starts with it.
  EXPECT_EQ(pilot.report().rfind("autopilot: level complete after ", 0), 0u) << pilot.report();
  EXPECT_FALSE(scene.world.input().gamepadConnected());  // devices let go at the end
}

TEST_F(AutopilotLevelTest, PressesOnAtAStageBreakAndPlaysTheNextStage) {
  ParkingObjective({60, 0.8f, 20});
  // The second place is 50 units further along Z and opens a new stage, so the results panel comes
  // up between the two and has to be passed with its NextObjective button.
  ParkingObjective({60, 0.8f, 70}, true).AddComponent<DriveTruckAgain>();
  PrefsManager::SetCoinsValue(1000);
  scene.Start();
  Autopilot pilot(scene.world, 240);

  ASSERT_EQ(Play(pilot, 240), AutopilotOutcome::Completed) << pilot.report();
  EXPECT_EQ(scene.level().currentobjective, 2);
  EXPECT_EQ(PrefsManager::GetCoinsValue(), 1200);  // credited at the break and at the end
  EXPECT_LT(glm::distance(VehiclePosition(), Vec3(60, 0.8f, 70)), 0.5f);
}

TEST_F(AutopilotLevelTest, BuysFuelWhenTheTankRunsDryAndDrivesOn) {
  ParkingObjective({60, 0.8f, 20});
  // The refill button is bound like those on the other panels, so the autopilot has to find and
  // press it to go on.
  AddButton(scene.panel(&UiManagetObjective::OutOfFuel), "Refill", "FillFuelTank");
  PrefsManager::SetCoinsValue(5000);
  PrefsManager::SetFuel(0.05f);  // a few metres' worth
  scene.Start();
  Autopilot pilot(scene.world, 120);

  ASSERT_EQ(Play(pilot, 120), AutopilotOutcome::Completed) << pilot.report();
  // One refill costs 1000 and the level pays 100, which leaves 4100; a second refill would show as
  // 3100.
  EXPECT_EQ(PrefsManager::GetCoinsValue(), 5000 - 1000 + 100);
}

TEST_F(AutopilotLevelTest, AFailZoneOnTheWayEndsTheRunWithWhereItHappened) {
  ParkingObjective({60, 0.8f, 20});
  GameObject& water = scene.world.CreateObject("Water");
  water.SetTag("Fail");
  // With its size of 4 by 2 by 30 the zone covers x from 33 to 37 and z from 5 to 35, a wide strip
  // in front of the parking place at x 60.
  water.transform().SetPosition({35, 0.5f, 20});
  auto& zone = water.AddComponent<BoxCollider>();
  zone.isTrigger = true;
  zone.size = {4, 2, 30};
  scene.Start();
  Autopilot pilot(scene.world, 120);

  ASSERT_EQ(Play(pilot, 120), AutopilotOutcome::Failed) << pilot.report();
  const std::string& line = pilot.report();
  EXPECT_NE(line.find("autopilot: level failed after "), std::string::npos) << line;
  // The match stops at the opening bracket of the vehicle's own position, since that depends on
  // how the drive went.
  EXPECT_NE(line.find(" in level 1, objective 1 of 1 \"Park at (60.0, 0.8, 20.0)\": driving "
                      "Vehicle 0 to the parking place at (60.0, 0.8, 20.0), at ("),
            std::string::npos)
      << line;
  EXPECT_EQ(ExitCodeOf(pilot.outcome()), 1);
}

TEST_F(AutopilotLevelTest, TimesOutInGameTimeThatCountsThePausedPanels) {
  scene.AddObjective(*level, "Wait for the ferry");  // nothing to reach
  scene.Start();
  // The autopilot's 10 s run out well before Play's 30 s, so the outcome comes from its own clock
  // and not from the loop's end.
  Autopilot pilot(scene.world, 10);

  ASSERT_EQ(Play(pilot, 30), AutopilotOutcome::TimedOut) << pilot.report();
  // Unscaled time keeps running while a panel pauses the game, so time spent on the objective
  // panel counts towards the 10 s.
  EXPECT_NEAR(scene.world.time().unscaledTime(), 10, 0.1);
  // With no place to drive to, the report says what the autopilot was waiting for and gives no
  // target or vehicle position.
  EXPECT_EQ(pilot.report(),
            "autopilot: stuck after 10.0 s of game time in level 1, objective 1 of 1 \"Wait for "
            "the ferry\": waiting for the next task point");
}

}  // namespace
}  // namespace ark
