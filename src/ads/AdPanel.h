#pragma once

#include "platform/component.h"

namespace ark {

/// Handler of the rewarded-video buttons: each button passes its reward kind.
class AdPanel : public Component {
 public:
  /// Writes the pending reward kind, then asks the ad controller to show a ready video.
  void ShowRewardedAd(int AdType);
  void ShowMediator();
};

}  // namespace ark
