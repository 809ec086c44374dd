/*
 * Passes button presses on to the rewarded-video controller, while the mediation debugger is
 * opened directly and needs no controller.
 */
#include "ads/AdPanel.h"

#include <string>

#include "ads/AdCalls.h"
#include "platform/ad_sdk.h"
#include "platform/game_object.h"
#include "platform/registry.h"
#include "state/Data.h"

namespace ark {

void AdPanel::ShowRewardedAd(int AdType) {
  // Written before the checks, so the new kind stays set even when no video is shown.
  Data::AdType = AdType;
  if (!AdCalls::instance) {
    LogError(
        "no AdCalls controller is registered; "
        "the rewarded video of kind " +
        std::to_string(AdType) + " is not shown.");
    return;
  }
  AdCalls::instance->ShowRewarded();
}

void AdPanel::ShowMediator() {
  AdSdk::ShowMediationDebugger();
}

ARK_REGISTER_COMPONENT(AdPanel, {
  t.Op("ShowRewardedAd", &AdPanel::ShowRewardedAd);
  t.Op("ShowMediator", &AdPanel::ShowMediator);
})

}  // namespace ark
