#include "level/MoneyCounterAuto.h"

#include <string>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/text.h"

namespace ark {

namespace {
constexpr float kCountDelay = 0.2f;
}

void MoneyCounterAuto::UpdateScore(int value) {
  addCointList.clear();
  reward = value;
  addCointList.push_back(value);
  time().SetTimeScale(1);
  ShowRow(0, 0);
  Invoke("ScoreCounter", kCountDelay);
}

void MoneyCounterAuto::ScoreCounter() {
  StartCoroutine(AddCoins());
}

Task MoneyCounterAuto::AddCoins() {
  for (std::size_t row = 0; row < addCointList.size(); ++row) {
    const int amount = addCointList[row];
    const int steps = StepCount();
    const int step = amount / steps;
    tempMoney = 0;
    for (int i = 0; i < steps; ++i) {
      Tick();
      tempMoney += step;
      ShowRow(row, tempMoney);
      co_await Seconds{rate};
    }
    tempMoney += amount - step * steps;
    ShowRow(row, tempMoney);
    if (AudioSource* source = coinsSource.get()) source->Stop();
  }
  ShowRow(0, reward);
  addCointList.clear();
}

int MoneyCounterAuto::StepCount() const {
  if (numOfiteration >= 1) return numOfiteration;
  Log::Error("MoneyCounterAuto on '" + gameObject().name() + "': numOfiteration is " +
             std::to_string(numOfiteration) + ", below 1; counting in a single step");
  return 1;
}

void MoneyCounterAuto::Tick() const {
  if (AudioSource* source = coinsSource.get())
    source->PlayOneShot(coinsCountSound);
  else
    Log::Error("MoneyCounterAuto on '" + gameObject().name() +
               "': coinsSource is not set; the count runs without its tick");
}

void MoneyCounterAuto::ShowRow(std::size_t row, int value) const {
  Text* label = row < rewradMoneyText.size() ? rewradMoneyText[row].get() : nullptr;
  if (!label) {
    Log::Error("MoneyCounterAuto on '" + gameObject().name() + "': rewradMoneyText has no label " +
               std::to_string(row) + "; the figure " + std::to_string(value) + " is not shown");
    return;
  }
  label->text = std::to_string(value);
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
