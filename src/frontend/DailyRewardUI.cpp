/*
 * Fills one day tile with its day, prize and picture, and recolours it when its state changes.
 * Initialize writes what stays fixed and Refresh what follows `state`, so whoever changes `state`
 * has to call Refresh afterwards. Widgets that are not set are skipped.
 */
#include "frontend/DailyRewardUI.h"

#include <string>

#include "platform/game_object.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace ark {

namespace {

// A reward below 1 has no amount to show, so its unit stands alone as the text. An amount of 500
// with unit "Coins" gives "500 Coins", or "500" without the unit.
std::string PrizeText(const Reward& reward, bool with_unit) {
  if (reward.reward < 1) return reward.unit;
  const std::string amount = std::to_string(reward.reward);
  return with_unit ? amount + " " + reward.unit : amount;
}

}  // namespace

void DailyRewardUI::Initialize() {
  if (Text* label = textDay.get()) label->text = "Day " + std::to_string(day);
  if (Text* label = textReward.get()) label->text = PrizeText(reward, showRewardName);
  if (Image* picture = imageReward.get()) picture->sprite = reward.sprite;
}

void DailyRewardUI::Refresh() {
  // Both unclaimed states look the same here; only CLAIMED changes the colour and the mark.
  const bool claimed = state == DailyRewardState::CLAIMED;
  if (Text* label = textDay.get()) label->color = claimed ? colorClaim : colorUnclaimed;
  if (GameObject* mark = hover.get()) mark->SetActive(claimed);
}

ARK_REGISTER_COMPONENT(DailyRewardUI, {
  t.Field("showRewardName", &DailyRewardUI::showRewardName);
  t.Field("textDay", &DailyRewardUI::textDay);
  t.Field("textReward", &DailyRewardUI::textReward);
  t.Field("hover", &DailyRewardUI::hover);
  t.Field("imageReward", &DailyRewardUI::imageReward);
  t.Field("colorClaim", &DailyRewardUI::colorClaim);
  t.Field("colorUnclaimed", &DailyRewardUI::colorUnclaimed);
  t.Field("day", &DailyRewardUI::day);
  t.Field("reward", &DailyRewardUI::reward);
  t.Enum("state", &DailyRewardUI::state,
         {"UNCLAIMED_AVAILABLE", "UNCLAIMED_UNAVAILABLE", "CLAIMED"});
  t.Op("Initialize", &DailyRewardUI::Initialize);
  t.Op("Refresh", &DailyRewardUI::Refresh);
})

}  // namespace ark
