/*
 * Drives the daily-reward panel: the tiles, the claim and close buttons, the countdown and the
 * view of a claimed prize. The calendar's notifications open the panel and show the prize, while
 * button presses go back into the calendar. UpdateUI is the one place that derives tile states and
 * buttons from the calendar, so it is called after each change. `readyToClaim` links it to Update,
 * which counts down only while nothing can be claimed.
 */
#include "frontend/DailyRewardsInterface.h"

#include <cstdio>
#include <string>

#include "frontend/DailyRewardUI.h"
#include "frontend/DailyRewards.h"
#include "level/MoneyCounterAuto.h"
#include "platform/button.h"
#include "platform/game_object.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "platform/transform.h"
#include "platform/ui.h"
#include "state/SoundManager.h"
#include "state/Wallet.h"

namespace ark {

namespace {

constexpr double kSecondsPerDay = 24 * 3600;
constexpr const char* kWaitingForClockText = "Checking today's date...";
constexpr const char* kNoClockText = "Daily rewards need the internet. Try again later!";

// An unset handle is skipped silently, so a scene may leave out widgets it does not use.
void Show(const Handle<GameObject>& object, bool active) {
  if (GameObject* target = object.get()) target->SetActive(active);
}

void Write(const Handle<Text>& label, const std::string& text) {
  if (Text* target = label.get()) target->text = text;
}

// Drops the fraction of a second and wraps the hours at 24: 3661.9 seconds read 01:01:01.
std::string CountdownText(double seconds) {
  const long long whole = static_cast<long long>(seconds);
  char text[64];
  std::snprintf(text, sizeof text, "Next Daily Reward in %02lld:%02lld:%02lld", whole / 3600 % 24,
                whole / 60 % 60, whole % 60);
  return text;
}

}  // namespace

// Looks the calendar up on each call instead of keeping a pointer, as it lives on another object;
// instance() creates one when none is found.
DailyRewards& DailyRewardsInterface::Calendar() {
  return *DailyRewards::instance(world());
}

// The panel stays hidden until OnInitialize or OpenCalendar shows it.
void DailyRewardsInterface::Awake() {
  Show(dailyRewardPanel, false);
}

void DailyRewardsInterface::Start() {
  Show(panelDebug, isDebug);
  Show(buttonCloseGo, false);
  if (Button* button = buttonClaim.get()) button->AddListener([this] { OnClaimClick(); });
  if (Button* button = buttonCloseReward.get())
    button->AddListener([this] { OnCloseRewardClick(); });
  if (Button* button = buttonClose.get()) button->AddListener([this] { OnCloseClick(); });
  // A calendar that announced itself before this start (the device clock answers at once)
  // has its controls set again, or the panel would open with neither claim nor close.
  if (Calendar().isInitialized) UpdateUI();
}

// Both notifications are static and outlive this object, and the listeners capture `this`.
// OnDisable therefore has to remove them under the same key, or a later raise would call into a
// dead object.
void DailyRewardsInterface::OnEnable() {
  DailyRewards::onClaimPrize.Add(this, [this](int day) { OnClaimPrize(day); });
  DailyRewards::onInitialize.Add(this,
                                 [this](bool error, const std::string&) { OnInitialize(error); });
  Show(paneldailyReward, true);
}

void DailyRewardsInterface::OnDisable() {
  DailyRewards::onClaimPrize.Remove(this);
  DailyRewards::onInitialize.Remove(this);
}

void DailyRewardsInterface::Update() {
  if (readyToClaim) return;
  DailyRewards& calendar = Calendar();
  // Without a clock there is nothing to count down to.
  if (!calendar.isInitialized) {
    Write(textTimeDue, calendar.isErrorConnect ? kNoClockText : kWaitingForClockText);
    return;
  }
  // Seconds until 24 hours have passed since the last claim: claimed at 10:00 and now 16:00 gives
  // -21600 + 86400 = 64800, shown as 18:00:00. At zero a full day has passed, which is also where
  // CheckRewards opens the next day.
  const double left = calendar.lastRewardTime.SecondsSince(calendar.now) + kSecondsPerDay;
  if (left > 0) {
    Write(textTimeDue, CountdownText(left));
    return;
  }
  readyToClaim = true;
  // UpdateUI sets `readyToClaim` again from the tiles; if none matches the available day it turns
  // false and the next frame checks again.
  UpdateUI();
}

// After an error the panel is not opened from here; Update picks its text from `isErrorConnect`.
void DailyRewardsInterface::OnInitialize(bool error) {
  if (error) return;
  DailyRewards& calendar = Calendar();
  if (calendar.keepOpen || calendar.availableReward > 0) Show(dailyRewardPanel, true);
  UpdateUI();
}

void DailyRewardsInterface::UpdateUI() {
  DailyRewards& calendar = Calendar();
  // Refreshes `availableReward` and `lastReward` first, since the tile states below are derived
  // from both.
  calendar.CheckRewards();
  bool claimable = false;
  for (const Handle<DailyRewardUI>& handle : dailyRewardsUI) {
    DailyRewardUI* tile = handle.get();
    if (!tile) continue;
    // The available day is tested before the others. With `lastReward` 2 and day 3 available,
    // tiles 1 and 2 are claimed, 3 is available and 4 onward are not yet. Once day 3 is claimed,
    // `availableReward` is 0 and tile 3 falls through to claimed.
    if (tile->day == calendar.availableReward)
      tile->state = DailyRewardState::UNCLAIMED_AVAILABLE;
    else if (tile->day > calendar.lastReward)
      tile->state = DailyRewardState::UNCLAIMED_UNAVAILABLE;
    else
      tile->state = DailyRewardState::CLAIMED;
    tile->Refresh();
    claimable = claimable || tile->day == calendar.availableReward;
  }
  // Exactly one of the two buttons is shown. A day without a tile counts as not claimable, so the
  // panel can still be closed.
  Show(buttonClaimGo, claimable);
  Show(buttonCloseGo, !claimable);
  if (claimable) {
    SnapToReward();
    Write(textTimeDue, "You can claim your reward!");
  }
  readyToClaim = claimable;
}

// Scrolls the tile of the next day into view and hides its third child.
void DailyRewardsInterface::SnapToReward() {
  // The last claimed day serves as the index of the next one, because day n is entry n - 1: with
  // `lastReward` 2, entry 2 is the tile of day 3. This relies on the list being in day order.
  const int index = Calendar().lastReward;
  if (index < 0 || index >= static_cast<int>(dailyRewardsUI.size())) return;
  DailyRewardUI* tile = dailyRewardsUI[static_cast<std::size_t>(index)].get();
  if (!tile) return;
  Transform& place = tile->transform();
  if (place.childCount() > 2) place.GetChild(2)->gameObject().SetActive(false);
  ScrollRect* scroll = scrollRect.get();
  RectTransform* content = scroll ? scroll->content.get() : nullptr;
  // An empty content would make the division below divide by zero.
  if (!content || content->transform().childCount() == 0) return;
  // Both counts are cast before dividing, as integer division would give 0: sibling 3 of 7
  // children gives about 0.43.
  scroll->verticalNormalizedPosition = static_cast<float>(place.GetSiblingIndex()) /
                                       static_cast<float>(content->transform().childCount());
}

// Reached from OnClaimClick through the calendar's notification. It swaps the tiles for the prize
// view, and OnCloseRewardClick swaps them back.
void DailyRewardsInterface::OnClaimPrize(int day) {
  Show(panelReward, true);
  Show(paneldailyReward, false);
  const Reward* prize = Calendar().GetReward(day);
  if (!prize) {
    LogError("day " + std::to_string(day) +
             " has no prize in the calendar; the prize view is empty");
    return;
  }
  if (Image* picture = imageReward.get()) picture->sprite = prize->sprite;
  Write(textReward, prize->successMessage);
  // An amount below 2 marks a vehicle day rather than coins: 1 goes to ShowVehicleDay, 500 to
  // ShowCoinDay.
  if (prize->reward < 2)
    ShowVehicleDay(day);
  else
    ShowCoinDay(prize->reward, prize->successMessage);
}

// Only days 3, 5 and 7 have a vehicle to show; on another day just the message text appears. There
// is no amount to double, so Reward2x is hidden.
void DailyRewardsInterface::ShowVehicleDay(int day) {
  if (Text* label = textReward.get()) label->gameObject().SetActive(true);
  Show(AllRewardParent, false);
  if (day == 7) Show(jeep3, true);
  if (day == 5) Show(jeep2, true);
  if (day == 3) Show(Jeep1, true);
  Show(Reward2x, false);
}

// The message goes to Statments here, so `textReward` is hidden and the vehicles of an earlier
// prize are switched off.
void DailyRewardsInterface::ShowCoinDay(int amount, const std::string& message) {
  if (Text* label = textReward.get()) label->gameObject().SetActive(false);
  Show(AllRewardParent, true);
  MoneyCounterAuto* counter =
      AllRewardParent ? AllRewardParent->GetComponent<MoneyCounterAuto>() : nullptr;
  if (counter)
    counter->UpdateScore(amount);
  else
    LogError("AllRewardParent has no MoneyCounterAuto; the prize is not counted up");
  Write(Statments, message);
  Show(Jeep1, false);
  Show(jeep2, false);
  Show(jeep3, false);
  // The name must match the one OnEffect is registered under below. The call comes half a second
  // later, so OnEffect looks up the parent and its child again.
  Invoke("OnEffect", 0.5f);
  Show(Reward2x, true);
  // Kept for Close2xReward, which pays this amount on top if the prize is doubled.
  currentRewardPrice = amount;
}

void DailyRewardsInterface::OnEffect() {
  GameObject* parent = AllRewardParent.get();
  if (parent && parent->transform().childCount() > 0)
    parent->transform().GetChild(0)->gameObject().SetActive(true);
}

// Pays the amount noted by ShowCoinDay, so a 500-coin day adds 500 here, and closes the whole
// panel.
void DailyRewardsInterface::Close2xReward() {
  // A prize doubles once: a later video of the same kind finds nothing left to pay.
  Wallet::Credit(currentRewardPrice);
  currentRewardPrice = 0;
  Show(dailyRewardPanel, false);
}

// ClaimPrize leaves no day available, so the UpdateUI that follows hides the claim button, shows
// the close button and lets Update start the countdown.
void DailyRewardsInterface::OnClaimClick() {
  Calendar().ClaimPrize();
  readyToClaim = false;
  UpdateUI();
}

// Puts the prize view away first, so the calendar opens on its tiles even if a prize was left
// showing.
void DailyRewardsInterface::OpenCalendar() {
  Show(panelReward, false);
  Show(paneldailyReward, true);
  Show(dailyRewardPanel, true);
  UpdateUI();
  Click();
}

void DailyRewardsInterface::OnCloseRewardClick() {
  Show(panelReward, false);
  // The panel that stays open shows the calendar again, not an empty card.
  Show(paneldailyReward, true);
  // With `keepOpen` false, closing the prize also closes the calendar around it.
  Show(dailyRewardPanel, Calendar().keepOpen);
  Click();
}

void DailyRewardsInterface::OnCloseClick() {
  Show(dailyRewardPanel, false);
  Click();
}

void DailyRewardsInterface::Click() const {
  if (SoundManager* sounds = SoundManager::Instance) sounds->PlayOneShotSounds(sounds->click);
}

ARK_REGISTER_COMPONENT(DailyRewardsInterface, {
  t.Field("dailyRewardPanel", &DailyRewardsInterface::dailyRewardPanel);
  t.Field("panelDebug", &DailyRewardsInterface::panelDebug);
  t.Field("isDebug", &DailyRewardsInterface::isDebug);
  t.Field("panelReward", &DailyRewardsInterface::panelReward);
  t.Field("paneldailyReward", &DailyRewardsInterface::paneldailyReward);
  t.Field("AllRewardParent", &DailyRewardsInterface::AllRewardParent);
  t.Field("Jeep1", &DailyRewardsInterface::Jeep1);
  t.Field("jeep2", &DailyRewardsInterface::jeep2);
  t.Field("jeep3", &DailyRewardsInterface::jeep3);
  t.Field("Reward2x", &DailyRewardsInterface::Reward2x);
  t.Field("textReward", &DailyRewardsInterface::textReward);
  t.Field("rewardCounter", &DailyRewardsInterface::rewardCounter);
  t.Field("Statments", &DailyRewardsInterface::Statments);
  t.Field("buttonCloseReward", &DailyRewardsInterface::buttonCloseReward);
  t.Field("buttonClaimGo", &DailyRewardsInterface::buttonClaimGo);
  t.Field("buttonCloseGo", &DailyRewardsInterface::buttonCloseGo);
  t.Field("buttonClaim", &DailyRewardsInterface::buttonClaim);
  t.Field("buttonClose", &DailyRewardsInterface::buttonClose);
  t.Field("textTimeDue", &DailyRewardsInterface::textTimeDue);
  t.Field("dailyRewardsGroup", &DailyRewardsInterface::dailyRewardsGroup);
  t.Field("scrollRect", &DailyRewardsInterface::scrollRect);
  t.Field("imageReward", &DailyRewardsInterface::imageReward);
  t.Field("readyToClaim", &DailyRewardsInterface::readyToClaim);
  t.Field("dailyRewardsUI", &DailyRewardsInterface::dailyRewardsUI);
  t.Field("isDebugPanels", &DailyRewardsInterface::isDebugPanels);
  t.Field("currentRewardPrice", &DailyRewardsInterface::currentRewardPrice);
  t.Op("Close2xReward", &DailyRewardsInterface::Close2xReward);
  t.Op("OnEffect", &DailyRewardsInterface::OnEffect);
  t.Op("OpenCalendar", &DailyRewardsInterface::OpenCalendar);
})

}  // namespace ark
