/*
 * Shows a house advert by activating the first configured panel.
 */
#include "ads/CrossPromotion.h"

#include "platform/registry.h"
#include "platform/world.h"

namespace ark {

void CrossPromotion::CallCrossPromoAd() {
  // The empty test must come first, since front() on an empty vector is undefined. An unresolved
  // handle takes the same error path.
  GameObject* panel = AdsArray.empty() ? nullptr : AdsArray.front().get();
  if (!panel) {
    LogError("AdsArray has no first panel; no house advert is shown.");
    return;
  }
  panel->SetActive(true);
}

ARK_REGISTER_COMPONENT(CrossPromotion, {
  t.Field("AdsArray", &CrossPromotion::AdsArray);
  t.Op("CallCrossPromoAd", &CrossPromotion::CallCrossPromoAd);
})

}  // namespace ark
