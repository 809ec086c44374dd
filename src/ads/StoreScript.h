#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/handle.h"

namespace ark {

class Text;

/// The video-reward ladder panel: each row pays its coins once its number of earned videos is
/// reached, then starts again from zero. Row progress lives in the store under
/// "GetWatchVideo"+row, so it outlives the panel and the process.
class StoreScript : public Component {
 public:
  std::vector<int> numberOfvideo;             ///< per row: videos needed for its reward
  std::vector<int> reward;                    ///< per row: coins paid when it completes
  std::vector<Handle<Text>> watchvideoCount;  ///< per row: "count / target"
  std::vector<Handle<Text>> rewardText;       ///< per row: the reward in decimal
  Handle<Text> money;                         ///< the wallet, refreshed every frame
  Handle<Text> cashtext;                      ///< the wallet, refreshed after each earned video

 private:
  int CurrentVideoNo = 0;  // the row whose video was requested last

 public:
  /// The store panel that started last.
  static StoreScript* instance;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  /// Requests a rewarded video (reward kind 6) for row `no`.
  void ShowRewardedAd(int no);
  /// Counts one earned video on the requested row and pays the row when its target is reached.
  void WatchStatus();
  /// Adds `newCoins` to the wallet and shows the new total.
  void UpdateCashText(int newCoins);

 private:
  bool IsRow(int row) const;
  void ShowProgress(int row) const;
  void ShowWallet(const Handle<Text>& label) const;
  void ReportMissingLabel(const char* field, int row) const;
};

}  // namespace ark
