/*
 * Drives AdCalls against a simulated ad network, stepping the world by hand and checking the
 * recorded ad events, the log and the coin balance. Simulate sets the outcome of loads and
 * displays before a controller is added, with "-" for a failure and "+" for a success.
 * `Data::AdType` picks the reward, so a test that checks a payout writes it before the video is
 * shown.
 */
#include "ads/AdCalls.h"

#include <gtest/gtest.h>

#include "rewarded_video_fixture.h"

namespace ark {
namespace {

using AdCallsTest = RewardedVideoTest;

TEST_F(AdCallsTest, StartsTheNetworkRegistersAndKeepsAVideoLoaded) {
  EXPECT_EQ(AdCalls().RewardadUnitId, "YOUR_Reward_AD_UNIT_ID");
  AdCalls& calls = AddController();
  world.Step(0.02f);
  EXPECT_EQ(AdCalls::instance, &calls);
  EXPECT_EQ(Count(RewardedAdEvent::Loaded), 0);  // loading does not wait for initialisation

  Run(0.6f);
  EXPECT_TRUE(AdSdk::initialized());
  EXPECT_TRUE(log.Contains("AdCalls: ad network initialised."));
  EXPECT_TRUE(AdSdk::IsRewardedAdReady(kUnit));
  EXPECT_EQ(Count(RewardedAdEvent::Loaded), 1);

  // The controller and its object must outlive the scene they were created in.
  world.ClearScene();
  EXPECT_EQ(AdCalls::instance, &calls);
  EXPECT_NE(world.Find("AdCalls"), nullptr);
}

// The wait doubles with each failure, 2, 4, 8 and so on, and stays at 64 from the sixth. A load
// that succeeds starts the series again at 2.
TEST_F(AdCallsTest, FailedLoadsBackOffUpTo64SecondsAndASuccessResetsTheCount) {
  Simulate([](AdSimulation& s) {
    s.load_seconds = 0;
    s.load_pattern = "----------+-";  // ten failures, a fill, then failures again
  });
  AddController();
  const float step = 0.25f;
  world.Step(step);
  // The ten waits add up to 382 s, so 400 s covers them and the one successful load.
  Run(400, step);
  const auto failures = TimesOf(RewardedAdEvent::LoadFailed);
  const auto loads = TimesOf(RewardedAdEvent::Loaded);
  ASSERT_EQ(failures.size(), 10u);
  ASSERT_EQ(loads.size(), 1u);
  const double expected[] = {2, 4, 8, 16, 32, 64, 64, 64, 64, 64};
  for (std::size_t i = 0; i < 10; ++i) {
    // The tenth failure has no failure after it; its wait ends at the successful load.
    const double next = i + 1 < failures.size() ? failures[i + 1] : loads[0];
    EXPECT_NEAR(next - failures[i], expected[i], step) << "wait after failure " << i + 1;
  }

  AdCalls::instance->ShowRewarded();  // hidden reloads; that load fails and waits 2 s again
  Run(70, step);
  const auto later = TimesOf(RewardedAdEvent::LoadFailed);
  // Ten old failures and at least three new ones, so index 10 is the first after the video. A wait
  // of 2 s there, and not 64, shows that the count was reset.
  ASSERT_GE(later.size(), 13u);
  EXPECT_NEAR(later[11] - later[10], 2, step);
  EXPECT_NEAR(later[12] - later[11], 4, step);
}

TEST_F(AdCallsTest, PendingRetryWaitsWhileGameTimeIsFrozen) {
  Simulate([](AdSimulation& s) {
    s.load_seconds = 0;
    s.load_pattern = "-";
  });
  AdCalls& calls = AddController();
  world.Step(0.02f);
  ASSERT_EQ(Count(RewardedAdEvent::LoadFailed), 1);

  world.time().SetTimeScale(0);
  // 200 s of steps would be ample for a retry due after 2 s, but game time stands still.
  Run(200, 0.25f);
  EXPECT_EQ(Count(RewardedAdEvent::LoadFailed), 1);
  EXPECT_TRUE(calls.IsInvoking("LoadRewardedAd"));

  world.time().SetTimeScale(1);
  // The full 2 s wait is still ahead: 1.9 s is too early, and 2.1 s in all is enough.
  Run(1.9f);
  EXPECT_EQ(Count(RewardedAdEvent::LoadFailed), 1);
  Run(0.2f);
  EXPECT_EQ(Count(RewardedAdEvent::LoadFailed), 2);
}

TEST_F(AdCallsTest, SecondControllerDestroysItselfAndEachRewardIsGrantedOnce) {
  AdCalls& first = AddController("First");
  Run(0.6f);
  AddController("Second");
  world.Step(0.02f);
  EXPECT_EQ(world.Find("Second"), nullptr);
  EXPECT_EQ(AdCalls::instance, &first);
  EXPECT_EQ(Count(RewardedAdEvent::LoadFailed), 0);  // the copy asked for no load

  PrefsManager::SetCoinsValue(100);
  Data::AdType = 2;
  first.ShowRewarded();
  Run(1.5f);
  EXPECT_EQ(Count(RewardedAdEvent::ReceivedReward), 1);
  // Kind 2 pays 1000 on top of the 100 held; a second grant would give 2100.
  EXPECT_EQ(PrefsManager::GetCoinsValue(), 1100);
}

TEST_F(AdCallsTest, ShowWhileNothingIsReadyDoesNothingAndWorksOnceLoaded) {
  AdCalls& calls = AddController();
  Run(0.2f);
  ASSERT_FALSE(AdSdk::IsRewardedAdReady(kUnit));
  PrefsManager::SetCoinsValue(0);
  Data::AdType = 0;
  // Cleared so that the check for an empty log covers only the early press.
  log.Clear();
  calls.ShowRewarded();  // still loading
  Run(0.1f);
  EXPECT_EQ(Count(RewardedAdEvent::Displayed), 0);
  EXPECT_EQ(Count(RewardedAdEvent::DisplayFailed), 0);
  EXPECT_TRUE(log.Lines().empty());

  Run(0.3f);
  ASSERT_TRUE(AdSdk::IsRewardedAdReady(kUnit));
  calls.ShowRewarded();
  Run(1.5f);
  // One display in all: the early press was dropped, not kept until the video had loaded.
  EXPECT_EQ(Count(RewardedAdEvent::Displayed), 1);
  EXPECT_EQ(PrefsManager::GetCoinsValue(), 500);
}

// Runs the test once for each order in which the reward and hidden events can arrive, since the
// payout must be the same in both.
class AdCallsReloadTest : public RewardedVideoTest,
                          public testing::WithParamInterface<RewardOrder> {};

TEST_P(AdCallsReloadTest, ReloadsAtOnceAfterDisplayFailedAndAfterHidden) {
  Simulate([](AdSimulation& s) {
    s.display_pattern = "-+";
    s.reward_order = GetParam();
  });
  AdCalls& calls = AddController();
  Run(0.6f);
  PrefsManager::SetCoinsValue(0);
  Data::AdType = 10;

  calls.ShowRewarded();  // fails to display: reloads, grants nothing
  Run(0.6f);
  EXPECT_EQ(Count(RewardedAdEvent::DisplayFailed), 1);
  // The first load plus the one that the failed display set off.
  EXPECT_EQ(Count(RewardedAdEvent::Loaded), 2);
  EXPECT_TRUE(AdSdk::IsRewardedAdReady(kUnit));
  EXPECT_EQ(PrefsManager::GetCoinsValue(), 0);

  calls.ShowRewarded();  // watched to its end: rewards once, reloads after hidden
  Run(1.1f);
  EXPECT_EQ(Count(RewardedAdEvent::Hidden), 1);
  EXPECT_EQ(PrefsManager::GetCoinsValue(), 100);
  Run(0.6f);
  EXPECT_EQ(Count(RewardedAdEvent::Loaded), 3);
  EXPECT_TRUE(AdSdk::IsRewardedAdReady(kUnit));
  // Checked again after the reload to catch a second grant that comes late.
  EXPECT_EQ(PrefsManager::GetCoinsValue(), 100);
}

INSTANTIATE_TEST_SUITE_P(BothRewardOrders, AdCallsReloadTest,
                         testing::Values(RewardOrder::RewardThenHidden,
                                         RewardOrder::HiddenThenReward),
                         [](const testing::TestParamInfo<RewardOrder>& info) {
                           return info.param == RewardOrder::RewardThenHidden ? "RewardThenHidden"
                                                                              : "HiddenThenReward";
                         });

}  // namespace
}  // namespace ark
