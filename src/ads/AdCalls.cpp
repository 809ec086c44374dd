/*
 * Runs the rewarded-video cycle as a chain of network events. Start registers one controller, sets
 * up the network, adds the handlers and requests the first video. After that the events drive
 * loading: a hidden or undisplayable video triggers a new load, and a failed load schedules
 * another after a growing delay. Handlers find the controller through the static `instance`, which
 * OnDestroy clears.
 */
#include "ads/AdCalls.h"

#include <algorithm>
#include <cmath>

#include "platform/build_settings.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/world.h"
#include "state/Data.h"

namespace ark {

AdCalls* AdCalls::instance = nullptr;

namespace {

using AdHandler = void (AdCalls::*)(const std::string&, const AdInfo&);

// The network keeps its handlers for the whole run; they reach the controller through
// `instance`, so a controller that is gone is never called.
AdSdk::EventHandler ToInstance(AdHandler handler) {
  // Captures only the member pointer, never a controller, and looks up `instance` when the event
  // arrives. Capturing `this` would leave a dangling pointer in the network once the controller is
  // destroyed.
  return [handler](const std::string& ad_unit_id, const AdInfo& info) {
    if (AdCalls::instance) (AdCalls::instance->*handler)(ad_unit_id, info);
  };
}

const AdSdk::InitializedHandler& SdkInitializedHandler() {
  // One static object serves every call, and it touches no controller, so it stays valid after one
  // is destroyed.
  static const AdSdk::InitializedHandler handler = [](const SdkConfiguration& configuration) {
    Log::Info(configuration.initialized ? "AdCalls: ad network initialised."
                                        : "AdCalls: ad network failed to initialise.");
  };
  return handler;
}

}  // namespace

void AdCalls::Start() {
  // The copy returns before the network set-up, so it adds no handlers and starts no load.
  if (instance && instance != this) {
    LogInfo("a controller is already registered; this copy destroys its object.");
    world().Destroy(gameObject());
    return;
  }
  instance = this;
  world().SetSurvivesSceneLoad(gameObject(), true);
  AdSdk::AddInitializedHandler(SdkInitializedHandler());
  AdSdk::SetSdkKey(BuildSettings::Current().ad_sdk_key);
  AdSdk::SetUserId("USER_ID");
  AdSdk::Initialize();
  InitializeRewardedAds();
}

void AdCalls::OnDestroy() {
  // A copy destroying itself also comes through here; the comparison keeps it from unregistering
  // the real controller.
  if (instance == this) instance = nullptr;
}

void AdCalls::ShowRewarded() {
  // A request made while nothing is ready is dropped, not queued.
  if (AdSdk::IsRewardedAdReady(RewardadUnitId)) AdSdk::ShowRewardedAd(RewardadUnitId);
}

void AdCalls::ShowMediationDebugger() {
  AdSdk::ShowMediationDebugger();
}

void AdCalls::InitializeRewardedAds() {
  AdSdk::AddRewardedAdHandler(RewardedAdEvent::Loaded,
                              ToInstance(&AdCalls::OnRewardedAdLoadedEvent));
  AdSdk::AddRewardedAdHandler(RewardedAdEvent::LoadFailed,
                              ToInstance(&AdCalls::OnRewardedAdLoadFailedEvent));
  AdSdk::AddRewardedAdHandler(RewardedAdEvent::Displayed,
                              ToInstance(&AdCalls::OnRewardedAdDisplayedEvent));
  AdSdk::AddRewardedAdHandler(RewardedAdEvent::Clicked,
                              ToInstance(&AdCalls::OnRewardedAdClickedEvent));
  AdSdk::AddRewardedAdHandler(RewardedAdEvent::RevenuePaid,
                              ToInstance(&AdCalls::OnRewardedAdRevenuePaidEvent));
  AdSdk::AddRewardedAdHandler(RewardedAdEvent::Hidden,
                              ToInstance(&AdCalls::OnRewardedAdHiddenEvent));
  AdSdk::AddRewardedAdHandler(RewardedAdEvent::DisplayFailed,
                              ToInstance(&AdCalls::OnRewardedAdFailedToDisplayEvent));
  AdSdk::AddRewardedAdHandler(RewardedAdEvent::ReceivedReward,
                              ToInstance(&AdCalls::OnRewardedAdReceivedRewardEvent));
  // Comes after the handlers, so that the result of this first load finds them in place.
  LoadRewardedAd();
}

void AdCalls::LoadRewardedAd() {
  AdSdk::LoadRewardedAd(RewardadUnitId);
}

void AdCalls::OnRewardedAdLoadedEvent(const std::string&, const AdInfo&) {
  // The next failure starts again from the shortest delay.
  retryAttempt = 0;
}

void AdCalls::OnRewardedAdLoadFailedEvent(const std::string&, const AdInfo& errorInfo) {
  ++retryAttempt;
  // The counter is raised first, so the delays run 2, 4, 8, 16, 32 and 64 s, then stay at 64
  // because the exponent stops at 6.
  const double retryDelay = std::pow(2.0, std::min(6, retryAttempt));
  Log::Info("AdCalls: rewarded video for unit '" + RewardadUnitId + "' failed to load (" +
            errorInfo.error_message + "); retrying in " +
            std::to_string(static_cast<int>(retryDelay)) + " s.");
  // The method is named by a string, which the compiler cannot check: renaming LoadRewardedAd
  // means changing this too.
  Invoke("LoadRewardedAd", static_cast<float>(retryDelay));
}

void AdCalls::OnRewardedAdDisplayedEvent(const std::string&, const AdInfo&) {}

void AdCalls::OnRewardedAdClickedEvent(const std::string&, const AdInfo&) {}

void AdCalls::OnRewardedAdRevenuePaidEvent(const std::string&, const AdInfo&) {}

void AdCalls::OnRewardedAdHiddenEvent(const std::string&, const AdInfo&) {
  LoadRewardedAd();
}

void AdCalls::OnRewardedAdFailedToDisplayEvent(const std::string&, const AdInfo&) {
  // Requests a replacement at once, without the back-off; only failed loads count towards that.
  LoadRewardedAd();
}

void AdCalls::OnRewardedAdReceivedRewardEvent(const std::string&, const AdInfo&) {
  // The event's own arguments are ignored; the buttons' code has put the reward kind in
  // Data::AdType before asking for the video.
  Data::RewardedAdWatched();
}

ARK_REGISTER_COMPONENT(AdCalls, {
  t.Field("RewardadUnitId", &AdCalls::RewardadUnitId);
  t.Op("ShowRewarded", &AdCalls::ShowRewarded);
  t.Op("ShowMediationDebugger", &AdCalls::ShowMediationDebugger);
  t.Op("InitializeRewardedAds", &AdCalls::InitializeRewardedAds);
  t.Op("LoadRewardedAd", &AdCalls::LoadRewardedAd);
})

}  // namespace ark
