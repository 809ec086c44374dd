/*
 * Plays a short count-up of one amount: UpdateScore queues the value and resets the label, a
 * delayed ScoreCounter starts the coroutine, and AddCoins steps through the queue and empties it.
 * The wallet is not touched.
 */
#include "level/MoneyCounterAuto.h"

#include <string>

#include "level/CoinRows.h"
#include "platform/game_object.h"
#include "platform/registry.h"
#include "platform/text.h"

namespace ark {

namespace {
constexpr float kCountDelay = 0.2f;
}

void MoneyCounterAuto::UpdateScore(int value) {
  // Drops amounts left from an earlier call, so only the new value is counted.
  addCointList.clear();
  reward = value;
  addCointList.push_back(value);
  // The steps run on game time, so a game left frozen at scale 0 would hold up the count.
  time().SetTimeScale(1);
  Rows().Show(0, 0);
  Invoke("ScoreCounter", kCountDelay);
}

void MoneyCounterAuto::ScoreCounter() {
  StartCoroutine(AddCoins());
}

Task MoneyCounterAuto::AddCoins() {
  const CoinRows rows = Rows();
  for (std::size_t row = 0; row < addCointList.size(); ++row) {
    co_await rows.Count(row, addCointList[row], StepCount(), tempMoney);
  }
  // Writes the exact amount last, whatever figure the final step displayed.
  Rows().Show(0, reward);
  addCointList.clear();
}

// A setting of 0 or less becomes 1 step, so the row is still counted.
int MoneyCounterAuto::StepCount() const {
  if (numOfiteration >= 1) return numOfiteration;
  LogError("numOfiteration is " + std::to_string(numOfiteration) +
           ", below 1; counting in a single step");
  return 1;
}

CoinRows MoneyCounterAuto::Rows() {
  return {*this, coinsSource, coinsCountSound, rewradMoneyText, rate};
}

ARK_REGISTER_COMPONENT(MoneyCounterAuto, {
  t.Field("numOfiteration", &MoneyCounterAuto::numOfiteration);
  t.Field("rate", &MoneyCounterAuto::rate);
  t.Field("coinsSource", &MoneyCounterAuto::coinsSource);
  t.Field("rewradMoneyText", &MoneyCounterAuto::rewradMoneyText);
  t.Field("addCointList", &MoneyCounterAuto::addCointList);
  t.Field("coinsCountSound", &MoneyCounterAuto::coinsCountSound);
  t.Field("reward", &MoneyCounterAuto::reward);
  t.Op("UpdateScore", &MoneyCounterAuto::UpdateScore);
  t.Op("ScoreCounter", &MoneyCounterAuto::ScoreCounter);
  t.Op("AddCoins", &MoneyCounterAuto::AddCoins);
})

}  // namespace ark
