#pragma once

#include <string>

#include "platform/ad_sdk.h"
#include "platform/component.h"

namespace ark {

/// The persistent rewarded-video controller: starts the ad network, keeps one rewarded video
/// loaded (retrying failed loads with a back-off capped at 64 s of game time), shows it on
/// request and hands each earned reward to the reward hub.
class AdCalls : public Component {
 public:
  /// Unit passed to every rewarded call; the scene sets the real one.
  std::string RewardadUnitId = "YOUR_Reward_AD_UNIT_ID";

 private:
  int retryAttempt = 0;  // consecutive failed loads

 public:
  /// The registered controller; a later copy destroys itself.
  static AdCalls* instance;

  void Start() override;
  void OnDestroy() override;

  /// Shows the loaded video; does nothing at all when none is ready.
  void ShowRewarded();
  void ShowMediationDebugger();
  /// Registers the rewarded-video handlers and starts the first load.
  void InitializeRewardedAds();
  void LoadRewardedAd();

  void OnRewardedAdLoadedEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void OnRewardedAdLoadFailedEvent(const std::string& adUnitId, const AdInfo& errorInfo);
  void OnRewardedAdDisplayedEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void OnRewardedAdClickedEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void OnRewardedAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void OnRewardedAdHiddenEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const AdInfo& errorInfo);
  void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const AdInfo& adInfo);
};

}  // namespace ark
