#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/handle.h"

namespace ark {

class Button;
class DailyRewardUI;
class DailyRewards;
class GameObject;
class Image;
class ScrollRect;
class Text;

/// The daily-reward panel: opens once the calendar's clock is set, shows either the claim
/// control or the time left until the next prize, shows a claimed prize (a coin amount counted
/// up, or a vehicle picture) and offers the doubled coin prize through a rewarded video.
class DailyRewardsInterface : public Component {
 public:
  Handle<GameObject> dailyRewardPanel;  ///< the whole panel
  Handle<GameObject> panelDebug;        ///< development controls
  bool isDebug = false;
  Handle<GameObject> panelReward;       ///< the prize view
  Handle<GameObject> paneldailyReward;  ///< the calendar view
  /// Holds the coin counter (a MoneyCounterAuto) and, as its first child, a visual effect.
  Handle<GameObject> AllRewardParent;
  Handle<GameObject> Jeep1;     ///< vehicle picture of day 3
  Handle<GameObject> jeep2;     ///< vehicle picture of day 5
  Handle<GameObject> jeep3;     ///< vehicle picture of day 7
  Handle<GameObject> Reward2x;  ///< the doubled-prize video control
  Handle<Text> textReward;      ///< the prize message
  Handle<Text> rewardCounter;
  Handle<Text> Statments;  ///< the prize message on the coin view
  Handle<Button> buttonCloseReward;
  Handle<GameObject> buttonClaimGo;
  Handle<GameObject> buttonCloseGo;
  Handle<Button> buttonClaim;
  Handle<Button> buttonClose;
  Handle<Text> textTimeDue;  ///< the status line
  Handle<GameObject> dailyRewardsGroup;
  Handle<ScrollRect> scrollRect;
  Handle<Image> imageReward;  ///< the prize picture
  bool readyToClaim = false;
  std::vector<Handle<DailyRewardUI>> dailyRewardsUI;  ///< the day tiles in day order
  bool isDebugPanels = false;
  int currentRewardPrice = 0;  ///< the coin amount of the prize just shown

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  /// The doubled prize, once its video was watched: the amount once more, and the panel closes.
  void Close2xReward();
  /// Shows the effect of the coin view.
  void OnEffect();
  /// Opens the panel on its calendar view, brought up to date: the menu's way back to it.
  void OpenCalendar();

 private:
  DailyRewards& Calendar();
  void OnInitialize(bool error);
  void OnClaimPrize(int day);
  void ShowVehicleDay(int day);
  void ShowCoinDay(int amount, const std::string& message);
  void UpdateUI();
  void SnapToReward();
  void OnClaimClick();
  void OnCloseRewardClick();
  void OnCloseClick();
  void Click() const;
};

}  // namespace ark
