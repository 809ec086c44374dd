/*
 * Checks the coin count on the complete and fail panels, from the wallet credit to the last
 * figure. Opening a panel through the HUD changes the stored wallet at once; the labels then count
 * up row by row in ticks, and the game freezes when the count ends. Watch records the visible
 * states frame by frame and Expected builds the same lines from the intended rows, so figures,
 * order and tick sounds are compared together. Level and wallet have to be stored before the panel
 * opens, and a panel must be closed before it is opened again.
 */
#include "level/MoneyCounterAdd.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "level_test_scene.h"
#include "platform/log.h"
#include "state/Data.h"

namespace ark {
namespace {

using level_test::LevelScene;

// A result counter on one of the HUD's result panels: its three figure labels, buttons, star
// display and tick source.
struct ResultPanel {
  ResultPanel(World& world, GameObject& panel, bool fail) : object(&panel) {
    source = &panel.AddComponent<AudioSource>();
    // Keeps the source silent until the counter plays a tick.
    source->playOnAwake = false;
    counter = &panel.AddComponent<MoneyCounterAdd>();
    counter->rate = 0.1f;
    counter->isFail = fail;
    counter->coinsSource = source;
    counter->coinsCountSound = level_test::Clip("tick", 0.1f);
    // The creation order is the row order that the tests index: 0 for extra coins, 1 for the
    // reward, 2 for the wallet.
    for (const char* name : {"Extra", "Reward", "Wallet"}) {
      Text& label = world.CreateObject(name, &panel.transform()).AddComponent<Text>();
      labels.push_back(&label);
      counter->rewradMoneyText.emplace_back(&label);
    }
    counter->AllButton = &world.CreateObject("Buttons", &panel.transform());
    counter->DoubleRewardBtn = &world.CreateObject("DoubleReward", &panel.transform());
    counter->startsObj = &world.CreateObject("Stars", &panel.transform());
    // Buttons and stars start hidden, so seeing them later shows that the counter switched them
    // on.
    counter->AllButton->SetActive(false);
    counter->startsObj->SetActive(false);
    Clear();
  }
  // Back to how the panel looks before it is first opened.
  void Clear() {
    // A dash tells a row that has not been reached from one that has counted to 0.
    for (Text* label : labels) label->text = "-";
    source->Stop();
  }
  // The three figures and the number of ticks sounding.
  std::string Shown() const { return Figures() + " |" + std::to_string(source->playingOneShots()); }
  std::string Figures() const {
    return labels[0]->text + " " + labels[1]->text + " " + labels[2]->text;
  }

  GameObject* object;
  AudioSource* source = nullptr;
  MoneyCounterAdd* counter = nullptr;
  std::vector<Text*> labels;
};

// The gameplay scene with a counter on the complete panel and one on the fail panel, and the
// reward hub. Level rewards: 100, 200, 750, 500.
class MoneyCounterAddTest : public testing::Test {
 protected:
  MoneyCounterAddTest() {
    scene.world.CreateObject("Data").AddComponent<Data>();
    // Levels count from 1, so level 3 is paid from index 2, which holds 750.
    scene.manager().Reward = {100, 200, 750, 500};
    scene.Start();
  }

  // Opens the complete (or fail) panel through the HUD at `level` with `wallet` coins stored.
  ResultPanel& Open(int level, int wallet, bool fail = false) {
    PrefsManager::SetCurrentLevel(level);
    PrefsManager::SetCoinsValue(wallet);
    ResultPanel& panel = fail ? failed : complete;
    panel.Clear();
    if (fail)
      scene.hud().ShowFail();
    else
      scene.hud().ShowComplete();
    return panel;
  }
  // The panel, one line per frame that changed it.
  std::vector<std::string> Watch(const ResultPanel& panel, float seconds) {
    std::vector<std::string> seen{panel.Shown()};
    // Turns seconds into frames. The added half rounds to the nearest whole number, so a float
    // quotient just below it does not lose a frame.
    for (int i = 0; i < static_cast<int>(seconds / level_test::kStep + 0.5f); ++i) {
      scene.Step();
      if (panel.Shown() != seen.back()) seen.push_back(panel.Shown());
    }
    return seen;
  }
  void RunToEnd() {
    // The time scale reaching 0 marks the end of the count. The limit of 1000 frames makes a count
    // that does not finish fail the test instead of hanging it.
    for (int i = 0; i < 1000 && scene.world.time().timeScale() > 0; ++i) scene.Step();
  }
  void Close(ResultPanel& panel) { panel.object->SetActive(false); }

  LevelScene scene;
  // Both panels are built after the scene they use, by declaration order, and before the
  // constructor body starts it.
  ResultPanel complete{scene.world, scene.panel(&UiManagetObjective::Complete), false};
  ResultPanel failed{scene.world, scene.panel(&UiManagetObjective::Fail), true};
};

// What a count shows, frame by frame: each row's figure after each tick, with the number of
// ticks sounding; the source is cut at the end of a row, so a new row starts at one tick.
std::vector<std::string> Expected(const std::vector<std::vector<std::string>>& rows,
                                  const std::string& final_figures) {
  // With the rows of the first test the lines run "- - - |0", "0 - - |1", "0 - - |2" and so on. A
  // finished row keeps its last figure until the closing line replaces all three.
  std::vector<std::string> lines{"- - - |0"};
  std::string shown[3] = {"-", "-", "-"};
  for (std::size_t row = 0; row < rows.size(); ++row) {
    for (std::size_t tick = 0; tick < rows[row].size(); ++tick) {
      shown[row] = rows[row][tick];
      lines.push_back(shown[0] + " " + shown[1] + " " + shown[2] + " |" + std::to_string(tick + 1));
    }
  }
  lines.push_back(final_figures + " |0");
  return lines;
}

// Starts at one step, not at 0. With a step of 0 the figure repeats, but the growing tick number
// still makes separate lines.
std::vector<std::string> Multiples(int step, int count) {
  std::vector<std::string> figures;
  for (int k = 1; k <= count; ++k) figures.push_back(std::to_string(step * k));
  return figures;
}

TEST_F(MoneyCounterAddTest, CreditsOnceAndCountsEachRowInTicksThenFreezesTheGame) {
  const ResultPanel& panel = Open(3, 11595);
  EXPECT_EQ(PrefsManager::GetCoinsValue(), 12345);  // credited as the panel opens
  EXPECT_FLOAT_EQ(scene.world.time().timeScale(), 1);

  // The wallet becomes 11595 + 750 = 12345. A row takes 30 ticks of a whole-number thirtieth: 750
  // / 30 = 25, and 12345 / 30 gives 411. As 30 * 411 is 12330, the exact total has to be written
  // at the end. The extra row with nothing to count shows 0 for three ticks.
  EXPECT_EQ(Watch(panel, 12),
            Expected({{"0", "0", "0"}, Multiples(25, 30), Multiples(411, 30)}, "0 750 12345"));
  EXPECT_TRUE(panel.counter->AllButton->activeSelf());
  EXPECT_TRUE(panel.counter->startsObj->activeSelf());
  EXPECT_TRUE(panel.counter->addCointList.empty());
  EXPECT_FLOAT_EQ(scene.world.time().timeScale(), 0);
  EXPECT_EQ(PrefsManager::GetCoinsValue(), 12345);
}

TEST_F(MoneyCounterAddTest, StarsComeAtHalfASecondAndButtonsOnlyWhenTheCountEnds) {
  const ResultPanel& panel = Open(3, 0);
  // Twenty frames fall short of half a second and thirty reach it. The first row begins at the
  // same time as the stars.
  scene.Step(20);
  EXPECT_FALSE(panel.counter->startsObj->activeSelf());
  EXPECT_EQ(panel.labels[0]->text, "-");
  scene.Step(10);
  EXPECT_TRUE(panel.counter->startsObj->activeSelf());
  EXPECT_EQ(panel.labels[0]->text, "0");
  scene.Step(200);
  EXPECT_FALSE(panel.counter->AllButton->activeSelf());
  RunToEnd();
  EXPECT_TRUE(panel.counter->AllButton->activeSelf());
}

TEST_F(MoneyCounterAddTest, FailPanelCountsTheNegativeRewardButNeverOverdrawsTheWallet) {
  struct Case {
    int wallet;
    int stored;
    int wallet_step;
  };
  // The reward is 500 - 800 = -300, so 1000 drops to 700 and counts in steps of 700 / 30 = 23. A
  // wallet of 100 stops at 0, yet the reward row still shows the full -300.
  for (const Case& c : {Case{1000, 700, 23}, Case{100, 0, 0}, Case{0, 0, 0}}) {
    ResultPanel& panel = Open(4, c.wallet, true);  // level reward 500, less 800
    EXPECT_EQ(PrefsManager::GetCoinsValue(), c.stored) << c.wallet;
    EXPECT_EQ(Watch(panel, 12),
              Expected({{"0", "0", "0"}, Multiples(-10, 30), Multiples(c.wallet_step, 30)},
                       "0 -300 " + std::to_string(c.stored)))
        << c.wallet;
    Close(panel);
  }
}

TEST_F(MoneyCounterAddTest, CreditAddsRewardAndExtraCoinsAndSaturatesAtTheTop) {
  struct Case {
    int extra;
    int level;
    int wallet;
    int stored;
  };
  // The first case adds 11495 + 750 + 100 = 12345. In the second, a reward of 100 on INT_MAX - 50
  // would pass the largest int, so the sum stops there.
  for (const Case& c : {Case{100, 3, 11495, 12345}, Case{0, 1, INT_MAX - 50, INT_MAX}}) {
    scene.manager().coinsCounter = c.extra;
    ResultPanel& panel = Open(c.level, c.wallet);
    EXPECT_EQ(PrefsManager::GetCoinsValue(), c.stored) << c.wallet;
    RunToEnd();
    EXPECT_EQ(panel.Figures(), std::to_string(c.extra) + " " +
                                   std::to_string(scene.manager().Reward[c.level - 1]) + " " +
                                   std::to_string(c.stored));
    Close(panel);
  }
}

TEST_F(MoneyCounterAddTest, ALevelWithoutRewardEntryPaysNothingAndSaysWhy) {
  LogCapture log;
  ResultPanel& panel = Open(9, 400);
  EXPECT_EQ(PrefsManager::GetCoinsValue(), 400);
  EXPECT_TRUE(log.ContainsError("LevelManager.Reward holds 4 entries and none for level 9"));
  RunToEnd();
  EXPECT_EQ(panel.Figures(), "0 0 400");
  Close(panel);

  // Covers the other reason for a missing reward: no manager at all. The step carries out the
  // destruction, after which the instance is null and the wallet must still be left alone.
  scene.world.Destroy(scene.manager().gameObject());
  scene.Step();
  ASSERT_EQ(LevelManager::instace, nullptr);
  Open(1, 400);
  EXPECT_EQ(PrefsManager::GetCoinsValue(), 400);
  EXPECT_TRUE(log.ContainsError("no LevelManager is registered and none for level 1"));
}

TEST_F(MoneyCounterAddTest, FreeRoamOnAFreshStoreHasNoLevelRewardAndThatIsNoError) {
  PrefsManager::SetGameMode("free");
  LogCapture log;
  ResultPanel& panel = Open(0, 400);
  EXPECT_EQ(PrefsManager::GetCoinsValue(), 400);
  // Level 0 is a normal state in free roam, so the missing reward is mentioned in the log but not
  // as an error.
  EXPECT_TRUE(log.Contains("none for level 0"));
  EXPECT_FALSE(log.ContainsError("none for level 0"));
  RunToEnd();
  EXPECT_EQ(panel.Figures(), "0 0 400");
}

TEST_F(MoneyCounterAddTest, WatchedVideoMidCountCreditsAtOnceAndTheEndShowsTheSingleReward) {
  ResultPanel& panel = Open(3, 11595);
  scene.Step(100);  // row 1 is being counted
  // The untouched wallet row proves that the video arrives before the count is over.
  ASSERT_EQ(panel.labels[2]->text, "-");
  Data::AdType = 3;
  Data::RewardedAdWatched();
  // The opening made 12345 of the wallet and the video pays the 750 a second time, giving 13095.
  // The reward row shows the doubled 1500 straight away.
  EXPECT_EQ(PrefsManager::GetCoinsValue(), 13095);
  EXPECT_FALSE(panel.counter->DoubleRewardBtn->activeSelf());
  EXPECT_EQ(panel.Figures(), "0 1500 13095");

  Data::RewardedAdWatched();  // a second video on the same opening
  EXPECT_EQ(PrefsManager::GetCoinsValue(), 13095);
  RunToEnd();
  // The running count is not stopped by the video. Its end writes the single reward back into the
  // row, while the wallet figure keeps the doubled credit.
  EXPECT_EQ(panel.Figures(), "0 750 13095");
}

TEST_F(MoneyCounterAddTest, VideoOnTheFailPanelOrAfterThePanelClosedMovesNoCoins) {
  ResultPanel& panel = Open(4, 1000, true);
  RunToEnd();
  Data::AdType = 3;
  Data::RewardedAdWatched();
  // A fail panel has a negative reward, which a video must not apply again: 700 stays, although
  // the button is hidden as usual.
  EXPECT_EQ(PrefsManager::GetCoinsValue(), 700);
  EXPECT_FALSE(panel.counter->DoubleRewardBtn->activeSelf());
  EXPECT_EQ(panel.Figures(), "0 -300 700");
  Close(panel);

  Data::RewardedAdWatched();  // no result panel is open
  EXPECT_EQ(PrefsManager::GetCoinsValue(), 700);
}

}  // namespace
}  // namespace ark
