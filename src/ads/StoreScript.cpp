/*
 * Runs a ladder of rewards, each earned by watching a set number of videos. ShowRewardedAd
 * remembers the chosen row and requests a video; WatchStatus later counts it for that row and pays
 * out when the row is complete. Counts live in PlayerPrefs, so they are kept apart from this
 * component, while coins go through Wallet. The remembered row is the only link between request
 * and reward.
 */
#include "ads/StoreScript.h"

#include <cstdint>
#include <limits>
#include <string>

#include "ads/AdCalls.h"
#include "platform/game_object.h"
#include "platform/prefs.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "state/Data.h"
#include "state/PrefsManager.h"
#include "state/Wallet.h"

namespace ark {

StoreScript* StoreScript::instance = nullptr;

namespace {

constexpr int kStoreRewardKind = 6;

// Row 2 is stored under "GetWatchVideo2". Changing the prefix or reordering rows would detach
// players' saved counts from their rewards.
std::string CountKey(int row) {
  return "GetWatchVideo" + std::to_string(row);
}

}  // namespace

void StoreScript::Start() {
  if (!money) ReportMissingLabel("money", -1);
  if (!cashtext) ReportMissingLabel("cashtext", -1);
  ShowWallet(money);
  instance = this;
  // Two separate loops, because numberOfvideo and reward come from scene data and may differ in
  // length.
  for (int row = 0; row < static_cast<int>(numberOfvideo.size()); ++row) ShowProgress(row);
  for (std::size_t row = 0; row < reward.size(); ++row) {
    Text* label = row < rewardText.size() ? rewardText[row].get() : nullptr;
    if (label)
      label->text = std::to_string(reward[row]);
    else
      ReportMissingLabel("rewardText", static_cast<int>(row));
  }
}

void StoreScript::Update() {
  // Refreshing each frame picks up coins changed elsewhere.
  ShowWallet(money);
}

void StoreScript::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void StoreScript::ShowRewardedAd(int no) {
  if (!IsRow(no)) {
    LogError("row " + std::to_string(no) + " is not a row of the ladder (numberOfvideo has " +
             std::to_string(numberOfvideo.size()) + ", reward " + std::to_string(reward.size()) +
             " entries); no video is requested.");
    return;
  }
  // Set before the request, because WatchStatus takes no row and reads this one.
  CurrentVideoNo = no;
  Data::AdType = kStoreRewardKind;
  if (!AdCalls::instance) {
    LogError("no AdCalls controller is registered; the video for row " + std::to_string(no) +
             " is not shown.");
    return;
  }
  AdCalls::instance->ShowRewarded();
}

void StoreScript::WatchStatus() {
  const int row = CurrentVideoNo;
  if (!IsRow(row)) {
    LogError("the earned video is for row " + std::to_string(row) +
             ", which is not a row of the ladder; nothing is counted.");
    return;
  }
  const std::string key = CountKey(row);
  const int watched = PlayerPrefs::GetInt(key, 0);
  // Stops at the largest int, where adding one would overflow.
  if (watched < std::numeric_limits<int>::max()) PlayerPrefs::SetInt(key, watched + 1);
  // With 3 videos required, the third watch brings the count to 3, credits the reward and resets
  // it, so the label returns to "0 / 3".
  if (PlayerPrefs::GetInt(key, 0) == numberOfvideo[row]) {
    Wallet::Credit(reward[row]);
    PlayerPrefs::SetInt(key, 0);
  }
  ShowProgress(row);
  ShowWallet(money);
  ShowWallet(cashtext);
}

void StoreScript::UpdateCashText(int newCoins) {
  // A negative amount is a charge. It is widened to 64 bits before the sign is flipped, because
  // the lowest int has no positive counterpart.
  if (newCoins >= 0)
    Wallet::Credit(newCoins);
  else if (!Wallet::Charge(-std::int64_t{newCoins}))
    LogInfo("the wallet holds " + std::to_string(Wallet::Balance()) + ", less than " +
            std::to_string(-std::int64_t{newCoins}) + "; nothing is charged");
  ShowWallet(money);
}

// Both arrays must cover the row, since WatchStatus indexes both without further checks.
bool StoreScript::IsRow(int row) const {
  return row >= 0 && row < static_cast<int>(numberOfvideo.size()) &&
         row < static_cast<int>(reward.size());
}

// Needs a row from 0 up to the size of numberOfvideo; only the label array is checked here.
void StoreScript::ShowProgress(int row) const {
  Text* label =
      row < static_cast<int>(watchvideoCount.size()) ? watchvideoCount[row].get() : nullptr;
  if (!label) {
    ReportMissingLabel("watchvideoCount", row);
    return;
  }
  label->text = std::to_string(PlayerPrefs::GetInt(CountKey(row), 0)) + " / " +
                std::to_string(numberOfvideo[row]);
}

void StoreScript::ShowWallet(const Handle<Text>& label) const {
  // An unset label is skipped silently, as this runs every frame; Start has already reported it.
  if (Text* text = label.get()) text->text = std::to_string(PrefsManager::GetCoinsValue());
}

void StoreScript::ReportMissingLabel(const char* field, int row) const {
  // A negative row means a single label, named alone; otherwise the row follows, as in "rewardText
  // 2".
  const std::string which = row < 0 ? std::string(field) : field + (" " + std::to_string(row));
  LogError("label " + which + " is not set; that figure is not shown.");
}

// Scene data refers to these strings, so they must stay as they are even if a member is renamed.
ARK_REGISTER_COMPONENT(StoreScript, {
  t.Field("numberOfvideo", &StoreScript::numberOfvideo);
  t.Field("reward", &StoreScript::reward);
  t.Field("watchvideoCount", &StoreScript::watchvideoCount);
  t.Field("rewardText", &StoreScript::rewardText);
  t.Field("money", &StoreScript::money);
  t.Field("cashtext", &StoreScript::cashtext);
  t.Op("ShowRewardedAd", &StoreScript::ShowRewardedAd);
  t.Op("WatchStatus", &StoreScript::WatchStatus);
  t.Op("UpdateCashText", &StoreScript::UpdateCashText);
})

}  // namespace ark
