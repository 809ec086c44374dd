#include "level/MoneyCounterAdd.h"

#include <cstdint>
#include <string>

#include "level/CoinRows.h"
#include "level/LevelManager.h"
#include "platform/game_object.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "state/PrefsManager.h"
#include "state/Wallet.h"

namespace ark {

namespace {

constexpr float kCountDelay = 0.5f;
constexpr int kFirstRowSteps = 3;
constexpr int kRowSteps = 30;
constexpr int kFailPenalty = 800;

int ExtraCoins() {
  return LevelManager::instace ? LevelManager::instace->coinsCounter : 0;
}

// Pays a positive sum; a fail panel's negative sum is a penalty that empties the wallet at most.
int Settle(std::int64_t coins) {
  if (coins < 0) return Wallet::Forfeit(-coins);
  Wallet::Credit(coins);
  return Wallet::Balance();
}

}  // namespace

void MoneyCounterAdd::OnEnable() {
  doubled_ = false;
  const int extra = ExtraCoins();
  reward = LevelReward();
  const int wallet = Settle(std::int64_t{reward} + extra);
  addCointList = {extra, reward, wallet};
  time().SetTimeScale(1);
  Invoke("StartOn", kCountDelay);
  Invoke("ScoreCounter", kCountDelay);
}

void MoneyCounterAdd::StartOn() {
  if (GameObject* stars = startsObj.get()) stars->SetActive(true);
}

void MoneyCounterAdd::ScoreCounter() {
  StartCoroutine(AddCoins());
}

Task MoneyCounterAdd::AddCoins() {
  const CoinRows rows = Rows();
  for (std::size_t row = 0; row < addCointList.size(); ++row) {
    numOfiteration = row == 0 ? kFirstRowSteps : kRowSteps;
    co_await rows.Count(row, addCointList[row], numOfiteration, tempMoney);
  }
  SetShown(AllButton, "AllButton", true);
  Rows().Show(0, ExtraCoins());
  Rows().Show(1, reward);
  Rows().Show(2, Wallet::Balance());
  addCointList.clear();
  time().SetTimeScale(0);
}

void MoneyCounterAdd::DoubleReward() {
  SetShown(DoubleRewardBtn, "DoubleRewardBtn", false);
  if (doubled_ || reward <= 0) {
    // A second video on one opening, or a fail panel's negative reward, must not move coins.
    LogInfo("the reward of " + std::to_string(reward) +
            (doubled_ ? " was already doubled" : " is not positive") +
            "; the video credits nothing");
    return;
  }
  doubled_ = true;
  Wallet::Credit(reward);
  Rows().Show(2, Wallet::Balance());
  Rows().Show(1, 2LL * reward);
}

// The level reward of the current level, less the fail penalty on the fail panel; 0 when the
// level has no reward entry, so that a gap in the table neither pays nor takes coins.
int MoneyCounterAdd::LevelReward() const {
  const int level = PrefsManager::GetCurrentLevel();
  const LevelManager* manager = LevelManager::instace;
  const std::size_t count = manager ? manager->Reward.size() : 0;
  if (level < 1 || static_cast<std::size_t>(level) > count) {
    // Free roam plays no numbered level: the stored one may be the default 0.
    const bool free_roam = PrefsManager::GetGameMode() == "free";
    const std::string message =
        (manager ? "LevelManager.Reward holds " + std::to_string(count) + " entries"
                 : std::string("no LevelManager is registered")) +
        " and none for level " + std::to_string(level) + "; the reward is 0";
    free_roam ? LogInfo(message) : LogError(message);
    return 0;
  }
  const int level_reward = manager->Reward[static_cast<std::size_t>(level - 1)];
  return isFail ? level_reward - kFailPenalty : level_reward;
}

void MoneyCounterAdd::SetShown(const Handle<GameObject>& object, const char* field,
                               bool shown) const {
  if (GameObject* target = object.get()) {
    target->SetActive(shown);
    return;
  }
  LogError(std::string(field) + " is not set; it is not " + (shown ? "shown" : "hidden"));
}

CoinRows MoneyCounterAdd::Rows() {
  return {*this, coinsSource, coinsCountSound, rewradMoneyText, rate};
}

ARK_REGISTER_COMPONENT(MoneyCounterAdd, {
  t.Field("numOfiteration", &MoneyCounterAdd::numOfiteration);
  t.Field("rate", &MoneyCounterAdd::rate);
  t.Field("coinsSource", &MoneyCounterAdd::coinsSource);
  t.Field("rewradMoneyText", &MoneyCounterAdd::rewradMoneyText);
  t.Field("addCointList", &MoneyCounterAdd::addCointList);
  t.Field("startsObj", &MoneyCounterAdd::startsObj);
  t.Field("AllButton", &MoneyCounterAdd::AllButton);
  t.Field("DoubleRewardBtn", &MoneyCounterAdd::DoubleRewardBtn);
  t.Field("coinsCountSound", &MoneyCounterAdd::coinsCountSound);
  t.Field("isFail", &MoneyCounterAdd::isFail);
  t.Op("StartOn", &MoneyCounterAdd::StartOn);
  t.Op("ScoreCounter", &MoneyCounterAdd::ScoreCounter);
  t.Op("AddCoins", &MoneyCounterAdd::AddCoins);
  t.Op("DoubleReward", &MoneyCounterAdd::DoubleReward);
})

}  // namespace ark
