// The gameplay HUD: the objective typewriter and its queue, fuel and refills, the complete and
// failed bookkeeping (unlock rule, analytics), the control switches and the scene loads.

#include "level/UiManagetObjective.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "level_test_scene.h"

namespace ark::level_test {
namespace {

// The panel stops game time, so the typing has to run on real time. The test follows it frame by
// frame and compares letters shown with ticks played.
TEST(ObjectivePanel, FortyCharactersTypeInAtLeastOneSecondOfRealTimeWhilePaused) {
  LevelScene scene;
  scene.AddLevel(LevelType::Drive, 1);
  scene.AddVehicle();
  scene.Start();
  scene.CloseObjectivePanels();
  const std::string text(40, 'x');
  // The panels already read out at the start have ticked too, so ticks are counted from here.
  const int ticks_before = scene.ticks();

  scene.hud().ShowObjective(text);
  const double started = scene.world.time().realtimeSinceStartup();
  const double game_started = scene.gameTime();
  EXPECT_EQ(scene.world.time().timeScale(), 0);
  EXPECT_EQ(scene.controlsAlpha(), 0);
  int frames = 0;
  // The frame limit keeps a typewriter that has stalled from hanging the test.
  while (scene.objectiveText().size() < text.size() && frames < 500) {
    // The first character is there as soon as the panel opens, before its tick. From then on the
    // ticks trail the characters by one: 1 character and 0 ticks, 40 characters and 39 ticks.
    EXPECT_EQ(scene.ticks() - ticks_before, static_cast<int>(scene.objectiveText().size()) - 1)
        << "one tick after each character";
    scene.Step();
    ++frames;
  }
  EXPECT_EQ(scene.objectiveText(), text);
  EXPECT_EQ(scene.ticks() - ticks_before, 39) << "the last tick follows the last character";
  // A short wait lets the tick that belongs to the last character sound.
  scene.Run(0.1f);
  EXPECT_EQ(scene.ticks() - ticks_before, 40);
  EXPECT_GE(scene.world.time().realtimeSinceStartup() - started, 1.0);
  EXPECT_EQ(scene.gameTime(), game_started) << "the game stays paused meanwhile";
}

TEST(ObjectivePanel, LettersOfSeveralBytesAppearWholeWithOneTickEach) {
  LevelScene scene;
  scene.Start();
  const std::string text = "\u00c5pen d\u00f8r \u2192 p\u00e5";  // 13 letters in 19 bytes
  const int ticks_before = scene.ticks();

  scene.hud().ShowObjective(text);
  // Collects each distinct text the panel shows. Thirteen stages for thirteen letters means that
  // no letter was ever shown in part and that the first stage already holds one.
  std::vector<std::string> shown;
  for (int frame = 0; frame < 100; ++frame) {
    if (shown.empty() || shown.back() != scene.objectiveText())
      shown.push_back(scene.objectiveText());
    scene.Step();
  }
  EXPECT_EQ(shown.size(), 13u);
  // Searching backwards from position 0 can only match at the very start, so this checks that each
  // stage is a prefix of the text.
  for (const std::string& part : shown) EXPECT_EQ(text.rfind(part, 0), 0u);
  EXPECT_EQ(shown.back(), text);
  EXPECT_EQ(scene.ticks() - ticks_before, 13);
}

TEST(ObjectivePanel, BriefingThenFirstStatementAreReadOneAfterTheOther) {
  LevelScene scene;
  scene.AddLevel(LevelType::Drive, 2);
  scene.AddVehicle();
  scene.Start();
  const std::string briefing = "Briefing of Level 1";

  // Long enough for typing to have begun. The check accepts any prefix, so it does not depend on
  // the exact typing speed.
  scene.Run(0.2f);
  EXPECT_EQ(briefing.rfind(scene.objectiveText(), 0), 0u)
      << "'" << scene.objectiveText() << "' is not the start of the briefing";
  scene.Run(2);
  EXPECT_EQ(scene.objectiveText(), briefing);
  // Hiding the panel moves on to the next waiting text. Only when none is left does the panel
  // close, game time resume and the controls come back.
  scene.hud().HideObjectivePannel();
  EXPECT_TRUE(scene.objectivePanel().activeSelf()) << "the statement waits behind the briefing";
  EXPECT_EQ(scene.world.time().timeScale(), 0);
  scene.Run(2);
  EXPECT_EQ(scene.objectiveText(), "Objective 1");
  scene.hud().HideObjectivePannel();
  EXPECT_FALSE(scene.objectivePanel().activeSelf());
  EXPECT_EQ(scene.world.time().timeScale(), 1);
  EXPECT_EQ(scene.controlsAlpha(), 1);
}

TEST(ObjectivePanel, ClosingWhileTypingHandsThePanelToTheNextTextUnmixed) {
  LevelScene scene;
  scene.AddLevel(LevelType::Drive, 1);
  scene.AddVehicle();
  scene.Start();
  // Three frames leave the briefing partly typed, so the close below interrupts it.
  scene.Step(3);

  scene.hud().HideObjectivePannel();
  // If the interrupted typing went on in the background, its letters would end up among the new
  // ones and the exact comparison would fail.
  scene.Run(2);
  EXPECT_EQ(scene.objectiveText(), "Objective 1");
}

// One purchase attempt: the coins before, the coins after, and whether the tank was filled.
struct Refill {
  const char* name;
  int wallet;
  int wallet_after;
  bool filled;
};

// GoogleTest finds this overload through the type's namespace and prints the case name instead of
// the raw bytes.
void PrintTo(const Refill& c, std::ostream* out) {
  *out << c.name;
}

class CoinRefill : public testing::TestWithParam<Refill> {};

TEST_P(CoinRefill, NeedsMoreThanAThousandCoins) {
  const Refill& c = GetParam();
  LevelScene scene;
  // The fuel is stored before the scene starts, so the vehicle begins with a tank that runs dry
  // within the 0.2 s below.
  PrefsManager::SetFuel(0.001f);
  PrefsManager::SetCoinsValue(c.wallet);
  scene.AddLevel(LevelType::Drive, 1);
  GameObject& vehicle = scene.AddVehicle();
  scene.Start();
  scene.CloseObjectivePanels();
  scene.Run(0.2f);
  CarController& car = *vehicle.GetComponent<CarController>();
  GameObject& out_of_fuel = scene.panel(&UiManagetObjective::OutOfFuel);
  GameObject& notice = scene.panel(&UiManagetObjective::error);
  ASSERT_TRUE(out_of_fuel.activeSelf()) << "the tank ran dry";
  EXPECT_EQ(scene.hud().fuelBar->fillAmount, 0);

  scene.hud().FillFuelTank();
  // A refill costs 1000 coins but needs more than that in the wallet: 1000 is refused and stays
  // 1000, while 1001 pays and leaves 1.
  EXPECT_EQ(PrefsManager::GetCoinsValue(), c.wallet_after);
  EXPECT_EQ(car.fuel() == car.fuelCapacity, c.filled);
  EXPECT_EQ(out_of_fuel.activeSelf(), !c.filled);
  EXPECT_EQ(notice.activeSelf(), !c.filled);
  // The two runs bracket the moment the notice goes away: still shown after 3.9 s, gone by 4.1 s.
  // After a successful refill it is hidden throughout.
  scene.Run(3.9f);
  EXPECT_EQ(notice.activeSelf(), !c.filled);
  scene.Run(0.2f);
  EXPECT_FALSE(notice.activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Cases, CoinRefill,
                         testing::Values(Refill{"ExactlyAThousand", 1000, 1000, false},
                                         Refill{"OneMore", 1001, 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FuelGauge, EmptyTankOpensThePanelAndAVideoRefillClosesItForFree) {
  LevelScene scene;
  PrefsManager::SetFuel(0.001f);
  // Too few coins for a paid refill, so a full tank here can only come from the video.
  PrefsManager::SetCoinsValue(300);
  scene.AddLevel(LevelType::Drive, 1);
  GameObject& vehicle = scene.AddVehicle();
  scene.Start();
  scene.CloseObjectivePanels();
  GameObject& out_of_fuel = scene.panel(&UiManagetObjective::OutOfFuel);
  CarController& car = *vehicle.GetComponent<CarController>();

  scene.RunUntil([&] { return out_of_fuel.activeSelf(); }, 2);
  EXPECT_EQ(car.fuel(), 0);
  scene.hud().FullTankWithVideo();
  EXPECT_EQ(car.fuel(), car.fuelCapacity);
  EXPECT_EQ(scene.hud().fuelBar->fillAmount, 1);
  EXPECT_FALSE(out_of_fuel.activeSelf());
  EXPECT_EQ(PrefsManager::GetCoinsValue(), 300);
}

TEST(FuelGauge, TheHudLeavesTheFuelReportsWhenItGoes) {
  {
    // The inner block ends the first scene before the second one is built.
    LevelScene scene;
    scene.Start();
    // This refers to the hook kept for the world, not for the HUD, so it can still be read after
    // the HUD is destroyed.
    std::function<void(float)>& reports = VehicleHooks::Of(scene.world).fuelChanged;
    ASSERT_TRUE(reports);
    reports(0.25f);
    EXPECT_EQ(scene.hud().fuelBar->fillAmount, 0.25f);
    scene.world.DestroyImmediate(scene.hud().gameObject());
    EXPECT_FALSE(reports);
  }
  LevelScene scene;
  scene.Start();
  std::function<void(float)>& reports = VehicleHooks::Of(scene.world).fuelChanged;
  // Stands in for another listener that took over the hook. A HUD that cleared it without checking
  // would silence that listener.
  reports = [](float) {};  // someone else's reports now
  scene.world.DestroyImmediate(scene.hud().gameObject());
  EXPECT_TRUE(reports) << "only its own hook is cleared";
}

// One finished level: the mode, the level played, and the unlock counter before and after.
struct Unlock {
  const char* name;
  const char* mode;
  int level;
  int unlocked;
  int unlocked_after;
};

void PrintTo(const Unlock& c, std::ostream* out) {
  *out << c.name;
}

class UnlockRule : public testing::TestWithParam<Unlock> {};

// Outside free mode the counter goes up by one when the played level is equal to it or above it.
// Level 27 with the counter at 21 therefore gives 22, not 28, and replaying level 3 with the
// counter at 5 changes nothing.
TEST_P(UnlockRule, RaisesTheBaseCounterWhenThePlayedLevelReachesIt) {
  const Unlock& c = GetParam();
  LevelScene scene;
  PrefsManager::SetGameMode(c.mode);
  PrefsManager::SetLevelMode(c.level >= 27 ? 1 : 0);
  PrefsManager::SetCurrentLevel(c.level);
  PrefsManager::SetLockedLevel(c.unlocked);
  scene.Start();

  scene.hud().ShowComplete();
  EXPECT_EQ(PrefsManager::GetLockedLevel(), c.unlocked_after);
  EXPECT_TRUE(scene.panel(&UiManagetObjective::Complete).activeSelf());
  EXPECT_EQ(scene.controlsAlpha(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, UnlockRule,
                         testing::Values(Unlock{"BaseLevelAtTheCounter", "challange", 5, 5, 6},
                                         Unlock{"SnowLevelAboveTheCounter", "challange", 27, 21,
                                                22},
                                         Unlock{"ReplayOfAnEarlierLevel", "challange", 3, 5, 5},
                                         Unlock{"FreeRoam", "free", 5, 5, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

// Starting and failing are reported in both modes, but completing is not reported in free mode.
// The events are compared as a list, so their order counts as well.
TEST(Analytics, ProgressionEventsInBothModes) {
  for (const char* mode : {"challange", "free"}) {
    SCOPED_TRACE(mode);
    // A new scene for each mode, so the events of one do not run into the next.
    LevelScene scene;
    PrefsManager::SetGameMode(mode);
    PrefsManager::SetCurrentLevel(7);
    scene.Start();
    scene.hud().ShowComplete();
    scene.hud().ShowFail();
    EXPECT_TRUE(scene.panel(&UiManagetObjective::Fail).activeSelf());

    std::vector<Progression> expected{{"Start", mode, 7}};
    if (std::string(mode) != "free") expected.push_back({"Complete", mode, 7});
    expected.push_back({"Fail", mode, 7});
    EXPECT_EQ(scene.Events(), expected);
  }
}

TEST(HudSounds, MusicAtStartJinglesAtTheEndsAndMusicAgainAfterAStageBreak) {
  LevelScene scene;
  GameObject& level = scene.AddLevel(LevelType::Drive, 1);
  scene.AddObjective(level, "Stage two", true);
  scene.AddVehicle();
  scene.Start();
  scene.CloseObjectivePanels();
  EXPECT_EQ(scene.music->clip, scene.sound->BgSound);

  scene.manager().TaskCompleted();
  EXPECT_EQ(scene.effects->clip, scene.sound->LevelComplete);
  // Clearing the clip first proves that NextObjective() sets the music again, as the same clip was
  // already there from the start.
  scene.music->clip = AudioClip();
  scene.hud().NextObjective();
  EXPECT_EQ(scene.music->clip, scene.sound->BgSound);
  scene.hud().ShowFail();
  EXPECT_EQ(scene.music->clip, scene.sound->levelFail);
  // Cleared for the same reason: the click must come from opening the pause menu.
  scene.effects->clip = AudioClip();
  scene.hud().ShowPause();
  EXPECT_EQ(scene.effects->clip, scene.sound->click);
}

// One press of Next: the level played, the level stored afterwards, and the scene that gets
// loaded.
struct Load {
  const char* name;
  int level;
  int stored_after;
  int scene;
};

void PrintTo(const Load& c, std::ostream* out) {
  *out << c.name;
}

class NextLevel : public testing::TestWithParam<Load> {};

TEST_P(NextLevel, PlaysTheNextLevelBelowTheTotalElseGoesToTheMenu) {
  const Load& c = GetParam();
  LevelScene scene;
  PrefsManager::SetCurrentLevel(c.level);
  scene.Start();
  // The total is one more than the number of levels, and the next level must be below it. From 11
  // the next is 12, which is played; from 12 it is 13, which goes to the menu. The raised number
  // is stored in both cases.
  scene.hud().TotalLevels = 13;  // a list of 12 levels

  scene.hud().Next();
  EXPECT_EQ(PrefsManager::GetCurrentLevel(), c.stored_after);
  EXPECT_EQ(scene.scenes.loads, std::vector<int>{c.scene});
  EXPECT_TRUE(scene.panel(&UiManagetObjective::Loading).activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Cases, NextLevel,
                         testing::Values(Load{"Middle", 5, 6, kGamePlayIndex},
                                         Load{"LastButOne", 11, 12, kGamePlayIndex},
                                         Load{"Last", 12, 13, kGamePlayIndex - 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LeavingTheLevel, RestartHomeAndContinueAfterTheLastObjective) {
  LevelScene scene;
  scene.AddLevel(LevelType::Drive, 1);
  scene.AddVehicle();
  scene.Start();
  scene.CloseObjectivePanels();

  // Loads are only recorded here, so the test can go on after Restart() and Home() and read both
  // requests in order.
  scene.hud().Restart();
  scene.hud().Home();
  EXPECT_EQ(scene.scenes.loads, (std::vector<int>{kGamePlayIndex, 1}));
  scene.scenes.loads.clear();
  scene.manager().TaskCompleted();
  // The next call leaves for the menu because no objective remains, so the test stops here if the
  // level is not complete.
  ASSERT_TRUE(scene.level().CheckComplete());
  scene.hud().NextObjective();
  EXPECT_EQ(scene.scenes.loads, std::vector<int>{kGamePlayIndex - 1});
  EXPECT_EQ(PrefsManager::GetComeForLevelSelection(), 1);
  EXPECT_TRUE(scene.panel(&UiManagetObjective::Loading).activeSelf());
}

TEST(PauseMenu, PauseStopsGameTimeAndResumeRestartsIt) {
  LevelScene scene;
  scene.Start();
  scene.CloseObjectivePanels();

  scene.hud().ShowPause();
  EXPECT_TRUE(scene.panel(&UiManagetObjective::Pause).activeSelf());
  const double paused_at = scene.gameTime();
  scene.Run(1);
  EXPECT_EQ(scene.gameTime(), paused_at);
  EXPECT_EQ(scene.controlsAlpha(), 0);
  scene.hud().Resume();
  EXPECT_FALSE(scene.panel(&UiManagetObjective::Pause).activeSelf());
  scene.Run(1);
  // The margin of 0.1 s allows for a run that does not add up to exactly one second.
  EXPECT_GT(scene.gameTime(), paused_at + 0.9);
  EXPECT_EQ(scene.controlsAlpha(), 1);
}

// The three switches run in sequence on one scene, so each step also checks what the previous one
// left switched on.
TEST(ControlSwitch, EachWayOfPlayingShowsItsPanelAndCameraAndTheMinimapFollowsIt) {
  LevelScene scene;
  GameObject& level = scene.AddLevel(LevelType::Drive, 0, {0, 0, 0});
  scene.AddObjective(level, "Drive");
  GameObject& truck = scene.AddVehicle();
  scene.Start();
  UiManagetObjective& hud = scene.hud();
  GameObject& animal = scene.world.CreateObject("animal");
  GameObject& heli = scene.world.CreateObject("heli");
  // Takes a pointer to one of the HUD's panel members, so the checks below can name the panel they
  // mean.
  auto on = [&](Handle<GameObject> UiManagetObjective::*which) {
    return scene.panel(which).activeSelf();
  };
  auto walker_on = [&] { return scene.walkerCamera->gameObject().activeSelf(); };
  auto heli_cam_on = [&] { return scene.heliCamera->gameObject().activeSelf(); };

  hud.ChangeControlToTps(animal.transform());
  EXPECT_FALSE(on(&UiManagetObjective::DriveControls));
  EXPECT_FALSE(on(&UiManagetObjective::Car_camera));
  EXPECT_TRUE(on(&UiManagetObjective::ThirdPersonControl));
  EXPECT_TRUE(walker_on());
  EXPECT_EQ(scene.walkerCamera->target.get(), &animal);
  EXPECT_EQ(scene.minimap->player.get(), &animal);

  hud.ChangeControlToHeli(heli.transform());
  EXPECT_FALSE(on(&UiManagetObjective::ThirdPersonControl));
  EXPECT_FALSE(walker_on());
  EXPECT_TRUE(on(&UiManagetObjective::HeliControl));
  EXPECT_TRUE(heli_cam_on());
  EXPECT_EQ(scene.heliCamera->Target.get(), &heli);
  EXPECT_EQ(scene.minimap->player.get(), &heli);

  hud.ChangeControlToDrive();
  EXPECT_TRUE(on(&UiManagetObjective::DriveControls));
  EXPECT_TRUE(on(&UiManagetObjective::Car_camera));
  EXPECT_FALSE(on(&UiManagetObjective::ThirdPersonControl));
  EXPECT_FALSE(walker_on());
  // The flying panel and its camera are still on from the previous switch, as
  // ChangeControlToDrive() does not touch them.
  EXPECT_TRUE(on(&UiManagetObjective::HeliControl)) << "driving leaves the flying panel alone";
  EXPECT_TRUE(heli_cam_on());
  // Driving takes no target, unlike the other two switches, so the minimap has to return to the
  // selected truck by itself.
  EXPECT_EQ(scene.minimap->player.get(), &truck) << "back to the chosen vehicle";
}

}  // namespace
}  // namespace ark::level_test
