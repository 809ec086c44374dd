/*
 * Turns a finished rewarded video into its reward by matching the pending kind against a fixed
 * table. A matching row credits coins, runs a named operation on a live screen, or both. The
 * component instance only supplies the world to search, through one class-level pointer.
 */
#include "state/Data.h"

#include <string>
#include <string_view>

#include "platform/log.h"
#include "platform/registry.h"
#include "platform/world.h"
#include "state/Wallet.h"

namespace ark {

int Data::AdType = 0;
Data* Data::registered = nullptr;

namespace {

struct Grant {
  int kind;
  int coins;
  const char* screen;     // registered type of the screen acted on, or nullptr
  const char* operation;  // its operation
};

// At most one row per kind, since the scan stops at the first match. Kinds without a row, such as
// the initial 0, grant nothing.
constexpr Grant kGrants[] = {
    {0, 500, nullptr, nullptr},
    {2, 1000, nullptr, nullptr},
    {3, 0, "MoneyCounterAdd", "DoubleReward"},
    {4, 0, "UiManagetObjective", "FullTankWithVideo"},
    {6, 0, "StoreScript", "WatchStatus"},
    {10, 100, nullptr, nullptr},
    {14, 0, "DailyRewardsInterface", "Close2xReward"},
    {16, 500, "DogSelectionManager", "OffNoCash"},
};

Component* FindLiveComponent(const World& world, std::string_view type_name) {
  // The search skips inactive objects but can return disabled components, hence the extra check;
  // the earliest attached match wins.
  for (Component* component : world.FindObjectsOfType<Component>())
    if (component->isActiveAndEnabled() && component->typeName() == type_name) return component;
  return nullptr;
}

void ActOnScreen(const World* world, const Grant& grant) {
  Component* screen = world ? FindLiveComponent(*world, grant.screen) : nullptr;
  if (!screen) {
    Log::Info(std::string("Data: reward kind ") + std::to_string(grant.kind) + " found no live " +
              grant.screen + "; its " + grant.operation + " is not granted.");
    return;
  }
  CallOperation(*screen, grant.operation);
}

}  // namespace

void Data::RewardedAdWatched() {
  for (const Grant& grant : kGrants) {
    if (grant.kind != AdType) continue;
    // Coins come before the screen lookup, so kind 16 pays its 500 even when its screen is gone.
    if (grant.coins > 0) Wallet::Credit(grant.coins);
    if (grant.screen) ActOnScreen(registered ? &registered->world() : nullptr, grant);
    return;
  }
}

void Data::Awake() {
  if (!registered) registered = this;
}

void Data::Start() {
  world().SetSurvivesSceneLoad(gameObject(), true);
}

void Data::OnDestroy() {
  // A duplicate that never registered must not clear the pointer to the first instance.
  if (registered == this) registered = nullptr;
}

ARK_REGISTER_COMPONENT(Data, {})

}  // namespace ark
