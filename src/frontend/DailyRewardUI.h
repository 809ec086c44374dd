#pragma once

#include "frontend/Reward.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace ark {

class GameObject;
class Image;
class Text;

enum class DailyRewardState { UNCLAIMED_AVAILABLE = 0, UNCLAIMED_UNAVAILABLE = 1, CLAIMED = 2 };

/// One day's tile of the daily-reward panel.
class DailyRewardUI : public Component {
 public:
  bool showRewardName = false;  ///< the amount is followed by its unit
  Handle<Text> textDay;
  Handle<Text> textReward;
  Handle<GameObject> hover;  ///< shown over a claimed tile: its tick
  Handle<Image> imageReward;
  Color colorClaim{1, 1, 1, 1};
  Color colorUnclaimed{1, 1, 1, 1};
  int day = 0;
  Reward reward;
  DailyRewardState state = DailyRewardState::UNCLAIMED_UNAVAILABLE;

  /// Writes the day, the prize and its picture into the tile's widgets.
  void Initialize();
  /// Shows `state`: a claimed tile shows `hover` and its day in `colorClaim`.
  void Refresh();
};

}  // namespace ark
