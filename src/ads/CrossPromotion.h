#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/game_object.h"

namespace ark {

/// Opens a house-advert panel.
class CrossPromotion : public Component {
 public:
  std::vector<Handle<GameObject>> AdsArray;  // house-advert panels

  /// Switches on the first panel of `AdsArray`.
  void CallCrossPromoAd();
};

}  // namespace ark
