/*
 * Plays rewarded videos through the simulated ad network and checks what a StoreScript panel
 * stores, pays and shows. A press goes through ShowRewardedAd, which sets Data::AdType to 6 and
 * asks the AdCalls controller for a video. The earned reward raises the row's stored count, and a
 * count that lands on the row's target pays its reward into the wallet and starts again from 0.
 * Tests step the world once after AddPanel, so that the panel has started before they read its
 * labels.
 */
#include "ads/StoreScript.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/game_object.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "rewarded_video_fixture.h"

namespace ark {
namespace {

class StoreScriptTest : public RewardedVideoTest {
 protected:
  // A panel with one progress and one reward label per row, and both wallet labels.
  StoreScript& AddPanel(std::vector<int> targets, std::vector<int> rewards,
                        const std::string& name = "Store Panel") {
    GameObject& object = world.CreateObject(name);
    auto& panel = object.AddComponent<StoreScript>();
    panel.numberOfvideo = std::move(targets);
    panel.reward = std::move(rewards);
    // Each label list follows its own vector, so targets {2, 2} with rewards {100} give two
    // progress labels and one reward label.
    for (std::size_t row = 0; row < panel.numberOfvideo.size(); ++row)
      panel.watchvideoCount.push_back(AddLabel(object));
    for (std::size_t row = 0; row < panel.reward.size(); ++row)
      panel.rewardText.push_back(AddLabel(object));
    panel.money = AddLabel(object);
    panel.cashtext = AddLabel(object);
    return panel;
  }

  Text& AddLabel(GameObject& parent) {
    return world.CreateObject("label", &parent.transform()).AddComponent<Text>();
  }

  // A controller with its first video loaded.
  void AddLoadedController() {
    AddController();
    // Covers the fixture's 0.1 s of SDK start and 0.5 s of loading.
    Run(0.6f);
  }

  // One press of row `row`'s watch button, the whole video, then the next video's load.
  void Watch(StoreScript& panel, int row) {
    // A failed ASSERT here leaves only this helper; the calling test goes on.
    ASSERT_TRUE(CallOperation(panel, "ShowRewardedAd", row));
    // Longer than the 1.0 s video, so the reward has arrived before the next load is waited for.
    Run(1.1f);
    Run(0.6f);
  }

  void ReopenStore() {
    // Uninstalled first, so PlayerPrefs doesn't point at a store that is being destroyed.
    PlayerPrefs::Install(nullptr);
    store_.reset();  // the file admits one store at a time
    // The same directory as before, so the new store reads what the old one wrote.
    store_.emplace(dir_.path());
    PlayerPrefs::Install(&*store_);
  }

  static std::string Progress(const StoreScript& panel, int row) {
    return panel.watchvideoCount[row]->text;
  }
};

TEST_F(StoreScriptTest, StartShowsStoredProgressRewardsAndWallet) {
  // A row's key is the prefix followed by its plain number. Rows 1 and 10 hold different counts,
  // so a key cut short or padded with a zero would show the wrong one.
  PlayerPrefs::SetInt("GetWatchVideo1", 2);
  PlayerPrefs::SetInt("GetWatchVideo10", 4);
  PlayerPrefs::SetInt("GetWatchVideo01", 7);  // not a row's key
  PrefsManager::SetCoinsValue(300);
  std::vector<int> targets(11, 5);
  targets[1] = 3;
  targets[10] = 9;
  std::vector<int> rewards(11, 10);
  rewards[0] = 100;
  rewards[10] = 1000;
  StoreScript& panel = AddPanel(targets, rewards);
  world.Step(0.02f);

  EXPECT_EQ(StoreScript::instance, &panel);
  EXPECT_EQ(Progress(panel, 0), "0 / 5");
  EXPECT_EQ(Progress(panel, 1), "2 / 3");
  EXPECT_EQ(Progress(panel, 10), "4 / 9");
  EXPECT_EQ(panel.rewardText[0]->text, "100");
  EXPECT_EQ(panel.rewardText[10]->text, "1000");
  EXPECT_EQ(panel.money->text, "300");
  EXPECT_FALSE(log.ContainsError("StoreScript"));

  // The object goes during the following step, and the static instance must be null afterwards
  // rather than point at a destroyed panel.
  world.Destroy(panel.gameObject());
  world.Step(0.02f);
  EXPECT_EQ(StoreScript::instance, nullptr);
}

TEST_F(StoreScriptTest, RowWithTargetOnePaysOnEveryVideo) {
  AddLoadedController();
  PrefsManager::SetCoinsValue(50);
  StoreScript& panel = AddPanel({1, 4}, {100, 900});
  world.Step(0.02f);

  // With a target of 1 each video takes the count from 0 to 1, pays, and puts it back to 0. The
  // wallet goes from 50 to 150 and then 250, while the label reads "0 / 1" both times.
  for (int video = 1; video <= 2; ++video) {
    Watch(panel, 0);
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 50 + 100 * video);
    EXPECT_EQ(Progress(panel, 0), "0 / 1");
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(PlayerPrefs::GetInt("GetWatchVideo0", -1), 0);
  }
  EXPECT_EQ(Data::AdType, 6);
  EXPECT_EQ(panel.cashtext->text, "250");
  EXPECT_EQ(panel.money->text, "250");
  EXPECT_EQ(Progress(panel, 1), "0 / 4");
  // Showing a row must not write its key; only a counted video does.
  EXPECT_FALSE(PlayerPrefs::HasKey("GetWatchVideo1"));
}

TEST_F(StoreScriptTest, ProgressSurvivesARestartAndPaysOnReachingTheTarget) {
  AddLoadedController();
  StoreScript* panel = &AddPanel({1, 3}, {100, 250});
  world.Step(0.02f);
  Watch(*panel, 1);
  Watch(*panel, 1);
  EXPECT_EQ(Progress(*panel, 1), "2 / 3");
  EXPECT_EQ(PrefsManager::GetCoinsValue(), 0);

  // The old panel is told to go before the store is replaced, so the count of 2 can reach the new
  // panel only through the stored value.
  world.Destroy(panel->gameObject());
  ReopenStore();
  panel = &AddPanel({1, 3}, {100, 250});
  world.Step(0.02f);
  EXPECT_EQ(Progress(*panel, 1), "2 / 3");

  // The third video brings 2 up to the target of 3, which pays 250 and resets the row.
  Watch(*panel, 1);
  EXPECT_EQ(PrefsManager::GetCoinsValue(), 250);
  EXPECT_EQ(Progress(*panel, 1), "0 / 3");
  EXPECT_EQ(panel->cashtext->text, "250");
  EXPECT_FALSE(PlayerPrefs::HasKey("GetWatchVideo0"));
}

TEST_F(StoreScriptTest, CountAboveTheTargetKeepsCountingWithoutPaying) {
  AddLoadedController();
  // Payment depends on landing exactly on the target: 5 becomes 6, which is not 3, so nothing is
  // paid and the count isn't reset.
  PlayerPrefs::SetInt("GetWatchVideo0", 5);
  StoreScript& panel = AddPanel({3}, {100});
  world.Step(0.02f);
  Watch(panel, 0);
  EXPECT_EQ(Progress(panel, 0), "6 / 3");
  EXPECT_EQ(PrefsManager::GetCoinsValue(), 0);
}

TEST_F(StoreScriptTest, WalletLabelFollowsEveryWalletChangeWithinOneFrame) {
  StoreScript& panel = AddPanel({3}, {100});
  world.Step(0.02f);
  // This change bypasses the panel, so its label catches up in the next step.
  PrefsManager::SetCoinsValue(1234);
  world.Step(0.02f);
  EXPECT_EQ(panel.money->text, "1234");

  // A change made through the panel shows at once: 1234 + 66 = 1300, with no step in between.
  ASSERT_TRUE(CallOperation(panel, "UpdateCashText", 66));
  EXPECT_EQ(PrefsManager::GetCoinsValue(), 1300);
  EXPECT_EQ(panel.money->text, "1300");

  // The wallet already holds 1300, so the sum would overflow an int; it stops at the largest value
  // instead of wrapping to a negative one.
  ASSERT_TRUE(CallOperation(panel, "UpdateCashText", std::numeric_limits<int>::max()));
  EXPECT_EQ(PrefsManager::GetCoinsValue(), std::numeric_limits<int>::max());
}

TEST_F(StoreScriptTest, ANegativeCashChangeIsAChargeThatNeverOverdraws) {
  StoreScript& panel = AddPanel({3}, {100});
  PrefsManager::SetCoinsValue(500);
  ASSERT_TRUE(CallOperation(panel, "UpdateCashText", -200));
  EXPECT_EQ(PrefsManager::GetCoinsValue(), 300);
  // The smallest int has no positive counterpart, so negating it to get a price would overflow.
  // The charge exceeds the wallet and is refused whole: 300 stays, it doesn't drop to 0.
  ASSERT_TRUE(CallOperation(panel, "UpdateCashText", std::numeric_limits<int>::min()));
  EXPECT_EQ(PrefsManager::GetCoinsValue(), 300);
  EXPECT_EQ(panel.money->text, "300");
}

TEST_F(StoreScriptTest, RowOutsideTheLadderIsReportedAndRequestsNothing) {
  AddLoadedController();
  StoreScript& panel = AddPanel({2, 2}, {100}, "Short Store");  // row 1 has no reward
  world.Step(0.02f);
  // In turn: below the first row, a row with a target but no reward, one past the last target, and
  // far beyond it.
  for (int row : {-1, 1, 2, 99}) {
    // A value other than the store's 6, so a refused row that still claimed the next reward would
    // show.
    Data::AdType = 3;
    log.Clear();
    Watch(panel, row);
    EXPECT_TRUE(log.ContainsError("StoreScript on 'Short Store': row " + std::to_string(row) +
                                  " is not a row"))
        << row;
    EXPECT_EQ(Data::AdType, 3) << row;
  }
  EXPECT_EQ(Count(RewardedAdEvent::Displayed), 0);
  EXPECT_FALSE(PlayerPrefs::HasKey("GetWatchVideo1"));
  EXPECT_EQ(Progress(panel, 1), "0 / 2");
}

TEST_F(StoreScriptTest, MissingLabelsAreReportedAndTheRowStillCounts) {
  GameObject& object = world.CreateObject("Bare Store");
  auto& panel = object.AddComponent<StoreScript>();
  panel.numberOfvideo = {2};
  panel.reward = {40};
  world.Step(0.02f);
  EXPECT_TRUE(log.ContainsError("StoreScript on 'Bare Store': label watchvideoCount 0"));
  EXPECT_TRUE(log.ContainsError("StoreScript on 'Bare Store': label rewardText 0"));
  EXPECT_TRUE(log.ContainsError("StoreScript on 'Bare Store': label money"));

  Data::AdType = 6;
  // No button was pressed, so these rewards go to row 0. The second one reaches the target of 2
  // and pays 40, though there is no label to write to.
  for (int video = 0; video < 2; ++video) Data::RewardedAdWatched();
  EXPECT_EQ(PrefsManager::GetCoinsValue(), 40);
}

TEST_F(StoreScriptTest, RequestWithoutAControllerIsReportedAndCountsNothing) {
  StoreScript& panel = AddPanel({2}, {100});
  world.Step(0.02f);
  Watch(panel, 0);
  EXPECT_TRUE(log.ContainsError("StoreScript on 'Store Panel': no AdCalls controller"));
  // The row itself is valid, so AdType is set even though no video can follow.
  EXPECT_EQ(Data::AdType, 6);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(Progress(panel, 0), "0 / 2");
}

TEST_F(StoreScriptTest, VideoEarnedAfterThePanelClosedCountsNothing) {
  AddLoadedController();
  StoreScript& panel = AddPanel({2}, {100});
  world.Step(0.02f);
  ASSERT_TRUE(CallOperation(panel, "ShowRewardedAd", 0));
  // Hidden while the video is playing: the network still reports the reward, but an inactive panel
  // must not count it.
  panel.gameObject().SetActive(false);
  Run(1.1f);
  EXPECT_EQ(Count(RewardedAdEvent::ReceivedReward), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("GetWatchVideo0"));
}

}  // namespace
}  // namespace ark
