#pragma once

#include <vector>

#include "platform/component.h"

namespace ark {

class GameObject;

/// Opens a house-advert panel.
class CrossPromotion : public Component {
 public:
  std::vector<Handle<GameObject>> AdsArray;  // house-advert panels

  /// Switches on the first panel of `AdsArray`.
  void CallCrossPromoAd();
};

}  // namespace ark
