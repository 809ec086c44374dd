/*
 * Switches the claim and tick controls of the numbered achievements and pays each claim out.
 * OnEnable reads saved progress through Reached and saved claims through Claimed, then sets the
 * controls to match. A press enters by one of the L-methods and runs through ClaimAchievement,
 * which pays by CongratulationClaim, stores the claim key and swaps the control for the tick.
 * Numbers start at 1 everywhere, while the tables and the scene lists start at 0.
 */
#include "frontend/Achivements.h"

#include <array>
#include <string>

#include "level/MoneyCounterAuto.h"
#include "platform/game_object.h"
#include "platform/prefs.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "state/PrefsManager.h"
#include "state/SoundManager.h"
#include "state/Wallet.h"

namespace ark {

namespace {

// Coins paid per achievement, entry number - 1: achievement 4 reads kCoins[3] and pays 1000.
constexpr std::array<int, Achivements::kCount> kCoins = {200, 300, 500, 1000, 500, 2000, 2000};

// The key is part of the saved data: another spelling would make earlier claims look open and
// payable again.
std::string ClaimKey(int number) {
  return "claim" + std::to_string(number);
}

bool Claimed(int number) {
  return PlayerPrefs::GetInt(ClaimKey(number), 0) == 1;
}

// Conditions are read from the store on each call, and nothing about them is cached. With
// GetLevelLocking() at 10, achievements 1, 2 and 4 hold; 3 and 5 depend on the player states 1 and
// 3 instead. An unknown number is never reached.
bool Reached(int number) {
  switch (number) {
    case 1:
      return PrefsManager::GetLevelLocking() >= 2;
    case 2:
      return PrefsManager::GetLevelLocking() >= 3;
    case 3:
      return PrefsManager::GetPlayerState(1) == 1;
    case 4:
      return PrefsManager::GetLevelLocking() >= 10;
    case 5:
      return PrefsManager::GetPlayerState(3) == 1;
    case 6:
      return PrefsManager::GetLevelLocking() >= 15;
    case 7:
      return PrefsManager::GetLevelLocking() >= 20;
    default:
      return false;
  }
}

}  // namespace

// Works in two passes whose order matters: the first may switch on the control of an achievement
// that was claimed earlier, and the second then switches it off again and shows the tick.
void Achivements::OnEnable() {
  ShowWallet(PrefsManager::GetCoinsValue());
  for (int number = 1; number <= kCount; ++number) {
    // The flag keeps a control from being switched on again at each enable; once shown, its state
    // is left to the claim.
    if (!Reached(number) || ShownFlag(number)) continue;
    SetShown(Claim, "Claim", number, true);
    ShownFlag(number) = true;
  }
  for (int number = 1; number <= kCount; ++number) {
    if (!Claimed(number)) continue;
    SetShown(Claim, "Claim", number, false);
    SetShown(Tick, "Tick", number, true);
  }
}

void Achivements::L1_Claim() {
  ClaimAchievement(1);
}
void Achivements::L2_Claim() {
  ClaimAchievement(2);
}
void Achivements::L3_Claim() {
  ClaimAchievement(3);
}
void Achivements::L4_Claim() {
  ClaimAchievement(4);
}
void Achivements::L5_Claim() {
  ClaimAchievement(5);
}
void Achivements::L6_Claim() {
  ClaimAchievement(6);
}
void Achivements::L7_Claim() {
  ClaimAchievement(7);
}

// `number` must be 1..7, since it indexes kCoins without a check. The stored key, not the
// visibility of the control, decides whether coins are paid.
void Achivements::ClaimAchievement(int number) {
  // A control left reachable (a repeated press, a stale binding) must not pay twice.
  if (Claimed(number)) {
    LogInfo("achievement " + std::to_string(number) + " is already claimed; nothing is paid");
    return;
  }
  CongratulationClaim(kCoins[static_cast<std::size_t>(number - 1)]);
  PlayerPrefs::SetInt(ClaimKey(number), 1);
  SetShown(Claim, "Claim", number, false);
  SetShown(Tick, "Tick", number, true);
}

// The count on the panel is display only for this method: a missing panel or counter is logged and
// the wallet is credited all the same.
void Achivements::CongratulationClaim(int score) {
  GameObject* panel = congurlationpanel.get();
  MoneyCounterAuto* counter = panel ? panel->GetComponent<MoneyCounterAuto>() : nullptr;
  if (counter)
    counter->UpdateScore(score);
  else
    LogError("congurlationpanel has no MoneyCounterAuto; " + std::to_string(score) +
             " coins are credited without the count");
  if (!Wallet::Credit(score))
    LogError("the claim of " + std::to_string(score) + " coins is negative; nothing is credited");
  // Reads the balance back after the credit, so the label shows what the wallet really holds even
  // when the credit was refused.
  ShowWallet(Wallet::Balance());
  Click();
}

// Maps a number to its separate bool, which stays a named member because each is registered as a
// field of its own. It returns a reference so that OnEnable can set the flag through it. The
// number must be 1..7, as the table is not range-checked.
bool& Achivements::ShownFlag(int number) {
  static constexpr std::array<bool Achivements::*, kCount> kFlags = {
      &Achivements::claim1, &Achivements::claim2, &Achivements::claim3, &Achivements::claim4,
      &Achivements::claim5, &Achivements::claim6, &Achivements::claim7};
  return this->*kFlags[static_cast<std::size_t>(number - 1)];
}

void Achivements::ShowWallet(int coins) {
  Amounts = coins;
  if (Text* label = TotalAmounts.get())
    label->text = std::to_string(Amounts);
  else
    LogError("TotalAmounts is not set; the wallet figure is not shown");
}

// Switches one entry of a scene-filled list. `field` serves only to name the list in the error
// line.
void Achivements::SetShown(const std::vector<Handle<GameObject>>& list, const char* field,
                           int number, bool active) const {
  // The cast turns a number below 1 into a huge index, so the single upper bound check rejects it
  // as well. A short list and an empty handle end in the same logged error, and the other
  // achievements are still handled.
  const std::size_t index = static_cast<std::size_t>(number - 1);
  GameObject* target = index < list.size() ? list[index].get() : nullptr;
  if (!target) {
    LogError(std::string(field) + " has no object " + std::to_string(index) + " for achievement " +
             std::to_string(number) + "; it is not switched " + (active ? "on" : "off"));
    return;
  }
  target->SetActive(active);
}

void Achivements::Click() const {
  if (SoundManager* sounds = SoundManager::Instance)
    sounds->PlayOneShotSounds(sounds->click);
  else
    LogError("no SoundManager is registered; the click is not played");
}

ARK_REGISTER_COMPONENT(Achivements, {
  t.Field("Amounts", &Achivements::Amounts);
  t.Field("TotalAmounts", &Achivements::TotalAmounts);
  t.Field("Claim", &Achivements::Claim);
  t.Field("Tick", &Achivements::Tick);
  t.Field("claim1", &Achivements::claim1);
  t.Field("claim2", &Achivements::claim2);
  t.Field("claim3", &Achivements::claim3);
  t.Field("claim4", &Achivements::claim4);
  t.Field("claim5", &Achivements::claim5);
  t.Field("claim6", &Achivements::claim6);
  t.Field("claim7", &Achivements::claim7);
  t.Field("congurlationpanel", &Achivements::congurlationpanel);
  t.Op("L1_Claim", &Achivements::L1_Claim);
  t.Op("L2_Claim", &Achivements::L2_Claim);
  t.Op("L3_Claim", &Achivements::L3_Claim);
  t.Op("L4_Claim", &Achivements::L4_Claim);
  t.Op("L5_Claim", &Achivements::L5_Claim);
  t.Op("L6_Claim", &Achivements::L6_Claim);
  t.Op("L7_Claim", &Achivements::L7_Claim);
  t.Op("CongratulationClaim", &Achivements::CongratulationClaim);
})

}  // namespace ark
