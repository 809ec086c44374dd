/*
 * Presses the panel's button by its operation name, as a bound button would, and follows the kind
 * it writes to `Data::AdType` through AdCalls to the coins paid. Tests add the controller
 * themselves, so its absence can be tested as well.
 */
#include "ads/AdPanel.h"

#include <gtest/gtest.h>

#include "platform/registry.h"
#include "rewarded_video_fixture.h"

namespace ark {
namespace {

class AdPanelTest : public RewardedVideoTest {
 protected:
  void SetUp() override {
    RewardedVideoTest::SetUp();
    panel = &world.CreateObject("Coin Gift").AddComponent<AdPanel>();
  }

  // One press of the panel's button bound to the kind, then the whole video.
  void PressAndWatch(int kind) {
    // A fatal assertion leaves only this helper; the calling test carries on.
    ASSERT_TRUE(CallOperation(*panel, "ShowRewardedAd", kind));
    Run(1.1f);
  }

  AdPanel* panel = nullptr;
};

TEST_F(AdPanelTest, EachVideoGrantsTheKindItsButtonWrote) {
  AddController();
  Run(0.6f);
  PrefsManager::SetCoinsValue(0);
  PressAndWatch(2);
  EXPECT_EQ(PrefsManager::GetCoinsValue(), 1000);
  Run(0.6f);  // the next video loads
  PressAndWatch(2);
  EXPECT_EQ(PrefsManager::GetCoinsValue(), 2000);

  Run(0.6f);
  PressAndWatch(10);
  Run(0.6f);
  // Writes no kind, so the 10 from the last panel press still holds: 2000 + 100 + 100 = 2200.
  AdCalls::instance->ShowRewarded();  // a button bound to the controller itself
  Run(1.1f);
  EXPECT_EQ(PrefsManager::GetCoinsValue(), 2200);
  EXPECT_EQ(Count(RewardedAdEvent::ReceivedReward), 4);
}

TEST_F(AdPanelTest, PressWhileLoadingWritesTheKindAndShowsNothing) {
  AddController();
  world.Step(0.02f);
  PrefsManager::SetCoinsValue(0);
  // The helper runs on for 1.1 s, long enough for the video to load, so a press kept for later
  // would show up as a display.
  PressAndWatch(16);
  EXPECT_EQ(Data::AdType, 16);
  EXPECT_EQ(Count(RewardedAdEvent::Displayed), 0);
  EXPECT_EQ(PrefsManager::GetCoinsValue(), 0);
}

TEST_F(AdPanelTest, PressWithoutAControllerIsReportedAndShowsNothing) {
  PressAndWatch(2);
  EXPECT_EQ(Data::AdType, 2);
  EXPECT_TRUE(log.ContainsError("AdPanel on 'Coin Gift': no AdCalls controller is registered"));
  EXPECT_TRUE(events.empty());
}

TEST_F(AdPanelTest, MediatorOpensTheNetworkDebugger) {
  AddController();
  Run(0.6f);
  log.Clear();
  ASSERT_TRUE(CallOperation(*panel, "ShowMediator"));
  EXPECT_TRUE(log.Contains("ad debugger: "));
}

}  // namespace
}  // namespace ark
