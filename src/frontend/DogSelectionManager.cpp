/*
 * Browsing, whether by arrow or by entering the canvas, ends in ShowDog, which changes model,
 * price, controls, rating bars and stored choice together and then schedules SetTarget to move the
 * camera. The main arrows step selectedDogValue, a vehicle number. The desert arrows step
 * selectedDirtCar, a position that DirtModeVehicle translates into a vehicle number. The stored
 * level mode decides which list is entered and which position ShowDog saves. A purchase applies to
 * ActiveDog, the vehicle ShowDog displayed last, and changes the controls without displaying the
 * vehicle again.
 */
#include "frontend/DogSelectionManager.h"

#include <string>

#include "frontend/menu_actions.h"
#include "level/filled.h"
#include "platform/animation.h"
#include "platform/cameras.h"
#include "platform/game_object.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "platform/transform.h"
#include "state/PrefsManager.h"
#include "state/Wallet.h"

namespace ark {

DogSelectionManager* DogSelectionManager::instance = nullptr;

namespace {
constexpr float kTargetDelay = 0.3f;
constexpr float kMessageSeconds = 3;
constexpr int kVideoRewardCoins = 500;
// These two numbers are the stored level mode; LevelLockingCheck switches on the same values and
// LevelSelecionHandler uses them as list indexes, so they must change together.
constexpr int kDesertMode = 2;
constexpr int kSnowMode = 1;
}  // namespace

void DogSelectionManager::Start() {
  instance = this;
  ShowCoins();
  // Time scale is global, so a value left by an earlier scene would otherwise carry on into the
  // menu.
  time().SetTimeScale(1);
  CurrentEnv = Env;
  Show(CurrentEnv, "Env", true);
  // A stored 1 opens the level list directly in place of the main menu;
  // LevelSelecionHandler::OnEnable tests the same value to skip its mode choice.
  if (PrefsManager::GetComeForLevelSelection() == 1) {
    Show(menuCanvas, "menuCanvas", false);
    Show(levelSelectionCanvas, "levelSelectionCanvas", true);
  }
}

void DogSelectionManager::Update() {
  // Refreshing each frame lets a balance changed elsewhere appear without any notice to this
  // component.
  ShowCoins();
}

void DogSelectionManager::OnDestroy() {
  // Clears the pointer only while it still refers to this object, so a newer screen that has
  // registered in the meantime is kept.
  if (instance == this) instance = nullptr;
}

void DogSelectionManager::RedirectToDogSelection() {
  PlayClick(*this);
  Show(CurrentEnv, "CurrentEnv", true);
  Show(dogSelectionCanvas, "dogSelectionCanvas", true);
  Show(menuCanvas, "menuCanvas", false);
  // Desert mode returns early because it browses its own list; the other modes open the main list
  // on the vehicle bought last.
  if (PrefsManager::GetLevelMode() == kDesertMode) {
    EnterDesertList();
    return;
  }
  ShowMainList(KnownVehicle(PrefsManager::GetLastJeepUnlock(), PrefsManager::UnlockLastjeep));
}

void DogSelectionManager::BackToMainCanvas() {
  PlayClick(*this);
  Show(dogSelectionCanvas, "dogSelectionCanvas", false);
  Show(menuCanvas, "menuCanvas", true);
  Show(CurrentEnv, "CurrentEnv", false);
}

void DogSelectionManager::Ps_PlayEvent() {
  PlayClick(*this);
  Show(CurrentEnv, "CurrentEnv", false);
  // ShowDog activates a model but leaves the previous one active, so several may be on at this
  // point and the whole array is switched off.
  for (const Handle<GameObject>& model : selectedDogArray)
    if (GameObject* object = model.get()) object->SetActive(false);
  SetLabel(*this, ls_cointext, "ls_cointext", std::to_string(PrefsManager::GetCoinsValue()));
  SelectDogPlay();
}

void DogSelectionManager::SelectDogPlay() {
  PlayClick(*this);
  Show(levelSelectionCanvas, "levelSelectionCanvas", true);
}

void DogSelectionManager::BackFromLevelScreen() {
  Show(CurrentEnv, "CurrentEnv", true);
  PlayClick(*this);
  Show(levelSelectionCanvas, "levelSelectionCanvas", false);
  Show(dogSelectionCanvas, "dogSelectionCanvas", true);
  // The vehicle canvas and environment are already on here. The vehicle lists need them, while
  // snow mode undoes both and returns to the main menu.
  switch (PrefsManager::GetLevelMode()) {
    case kDesertMode:
      EnterDesertList();
      break;
    case kSnowMode:
      Show(dogSelectionCanvas, "dogSelectionCanvas", false);
      Show(menuCanvas, "menuCanvas", true);
      Show(CurrentEnv, "CurrentEnv", false);
      break;
    default:
      // Unlike RedirectToDogSelection, this resumes at the vehicle displayed last, which ShowDog
      // stored, and not at the one bought last.
      ShowMainList(
          KnownVehicle(PrefsManager::GetSelectedPlayerValue(), PrefsManager::selectedPlayer));
      break;
  }
}

// Expects a number already checked by KnownVehicle, since it is written to selectedDogValue even
// when ShowDog returns early on an empty showroom.
void DogSelectionManager::ShowMainList(int vehicle) {
  ShowDog(vehicle);
  Show(DirtNextBack, "DirtNextBack", false);
  Show(MainNextBack, "MainNextBack", true);
  selectedDogValue = vehicle;
}

void DogSelectionManager::EnterDesertList() {
  if (DirtModeVehicle.empty()) {
    LogError("DirtModeVehicle is empty; the desert list shows no vehicle");
    return;
  }
  // The stored number is a position in DirtModeVehicle, not a vehicle number, so it is checked
  // against that list's size. With 3 entries, a stored 3 falls back to position 0.
  int position = PrefsManager::GetDirtSelectedPlayerValue();
  if (position < 0 || position >= static_cast<int>(DirtModeVehicle.size())) {
    LogError("the stored desert position " + std::to_string(position) + " (key \"" +
             PrefsManager::selectedPlayerDirt + "\") is not in the desert list of " +
             std::to_string(DirtModeVehicle.size()) + "; its first vehicle is shown");
    position = 0;
  }
  // Must be set before the display call, because ShowDog saves selectedDirtCar in desert mode.
  selectedDirtCar = position;
  ShowDesertPosition();
  Show(DirtNextBack, "DirtNextBack", true);
  Show(MainNextBack, "MainNextBack", false);
}

// Turns the position into a vehicle number: with DirtModeVehicle {4, 7}, position 1 shows vehicle
// 7. The index is not checked here, so callers must keep selectedDirtCar inside a non-empty list.
void DogSelectionManager::ShowDesertPosition() {
  ShowDog(
      KnownVehicle(DirtModeVehicle[static_cast<std::size_t>(selectedDirtCar)], "DirtModeVehicle"));
}

void DogSelectionManager::OnNextPressed() {
  PlayClick(*this);
  if (selectedDogValue >= VehicleCount() - 1) return;
  ShowDog(selectedDogValue + 1);
  // ShowDog has already moved selectedDogValue to the new vehicle. With 5 vehicles, stepping from
  // 3 makes it 4, and 4 < 4 hides the next arrow.
  Show(nextBtn, "nextBtn", selectedDogValue < VehicleCount() - 1);
  Show(backBtn, "backBtn", true);
}

void DogSelectionManager::OnBackPressed() {
  PlayClick(*this);
  if (selectedDogValue <= 0) return;
  ShowDog(selectedDogValue - 1);
  Show(nextBtn, "nextBtn", true);
  // At vehicle 0 nothing is done, which keeps the state ShowDog has just given the back arrow.
  if (selectedDogValue > 0) Show(backBtn, "backBtn", true);
}

void DogSelectionManager::OnNextDirt() {
  PlayClick(*this);
  // The cast comes before the subtraction so that an empty list gives -1 and the next line
  // returns; subtracting from the unsigned size would wrap to a huge number.
  const int last = static_cast<int>(DirtModeVehicle.size()) - 1;
  if (selectedDirtCar >= last) return;
  ++selectedDirtCar;
  ShowDesertPosition();
  Show(nextDirt, "nextDirt", selectedDirtCar < last);
  Show(beckDirt, "beckDirt", true);
}

void DogSelectionManager::OnPreviousDirt() {
  PlayClick(*this);
  if (selectedDirtCar <= 0) return;
  --selectedDirtCar;
  ShowDesertPosition();
  Show(nextDirt, "nextDirt", true);
  Show(beckDirt, "beckDirt", selectedDirtCar > 0);
}

// Shows one vehicle and makes it the current choice. An out-of-range number becomes 0, and an
// empty showroom returns before anything is changed or stored.
void DogSelectionManager::ShowDog(int val) {
  if (selectedDogArray.empty()) {
    LogError("selectedDogArray is empty; no vehicle is shown");
    return;
  }
  val = KnownVehicle(val, "ShowDog");
  // The old model is animated out before the new one is animated in; if both are the same model,
  // the later call wins and it ends up in.
  if (GameObject* previous = CurrentPlayer.get()) SetAnimation(*previous, false);
  ActiveDog = val;
  const std::size_t index = static_cast<std::size_t>(val);
  // A vehicle without an entry in Prices shows a question mark, and UnlockSelectedDog refuses to
  // sell it.
  SetLabel(*this, PriceText, "PriceText",
           index < Prices.size() ? std::to_string(Prices[index]) : std::string("?"));
  ShowOwnedControls(Owned(val));
  PrefsManager::SetSelectedPlayerValue(val);
  CurrentPlayer = selectedDogArray[index];
  if (GameObject* model = CurrentPlayer.get()) {
    model->SetActive(true);
    SetAnimation(*model, true);
  }
  // The camera follows after a short delay. SetTarget takes no argument and reads selectedDogValue
  // when it runs, so after quick browsing it aims at the latest vehicle.
  Invoke("SetTarget", kTargetDelay);
  UpdateBars(val);
  // Desert mode additionally saves the list position. The main arrows are adjusted only outside
  // it, as OnNextDirt and OnPreviousDirt handle the desert pair.
  if (PrefsManager::GetLevelMode() == kDesertMode) {
    PrefsManager::SetDirtSelectedPlayerValue(selectedDirtCar);
  } else {
    const bool last = val == VehicleCount() - 1;
    Show(nextBtn, "nextBtn", !last);
    Show(backBtn, "backBtn", last || val != 0);
  }
  // The arrow handlers compare this value after ShowDog returns, so it has to hold the corrected
  // number by then.
  selectedDogValue = val;
}

// The camera target is the first child of the model's first child; a model without that nesting
// leaves the camera on its previous target.
void DogSelectionManager::SetTarget() {
  FollowCamera* camera = MainCamera.get();
  // A negative number converts to a very large unsigned one, so the single size comparison below
  // rejects both ends of the range.
  const std::size_t index = static_cast<std::size_t>(selectedDogValue);
  GameObject* model = index < selectedDogArray.size() ? selectedDogArray[index].get() : nullptr;
  GameObject* stage = model ? ChildAt(*model, 0) : nullptr;
  GameObject* target = stage ? ChildAt(*stage, 0) : nullptr;
  if (!camera || !target) {
    LogError("MainCamera or the camera target of vehicle " + std::to_string(selectedDogValue) +
             " is missing; the showroom camera stays where it is");
    return;
  }
  camera->target = target;
}

// Looks up the price of the displayed vehicle; a vehicle number without a price stops here, before
// any coins are charged.
void DogSelectionManager::UnlockSelectedDog() {
  const std::size_t index = static_cast<std::size_t>(ActiveDog);
  if (ActiveDog < 0 || index >= Prices.size()) {
    LogError("Prices has no price for vehicle " + std::to_string(ActiveDog) +
             "; it cannot be bought");
    return;
  }
  UnlockDog(Prices[index]);
}

// The parameter is the price in coins, not a vehicle number; the vehicle unlocked is ActiveDog.
void DogSelectionManager::UnlockDog(int dogVal) {
  PlayClick(*this);
  // The wallet refuses a charge it does not cover, and then nothing is stored.
  if (!Wallet::Charge(dogVal)) {
    Show(notCash, "notCash", true);
    return;
  }
  PrefsManager::SetPlayerState(ActiveDog, 1);
  Success_purchase();
  // RedirectToDogSelection reads this to open the main list on the new vehicle.
  PrefsManager::SetLastJeepUnlock(ActiveDog);
}

void DogSelectionManager::Success_purchase() {
  ShowMessage("You have successfully Unlocked PowerFul Car.");
  // The vehicle is already on display, so switching its controls is enough to offer play in place
  // of purchase.
  ShowOwnedControls(true);
  ShowCoins();
}

void DogSelectionManager::Offsuccess() {
  Show(successPannel, "successPannel", false);
}

void DogSelectionManager::OffNoCash() {
  Show(notCash, "notCash", false);
}

void DogSelectionManager::GiveVideoReward() {
  Wallet::Credit(kVideoRewardCoins);
  // The amount is written out in the text and must be kept equal to kVideoRewardCoins.
  ShowMessage("    You are rewarded 500 coins.");
  ShowCoins();
}

void DogSelectionManager::SetLevelValue(int lValue) {
  PlayClick(*this);
  // The level is stored before loading begins, so the gameplay scene finds the new choice.
  PrefsManager::SetCurrentLevel(lValue);
  LoadGamePlay();
}

void DogSelectionManager::LoadGamePlay() {
  Show(LOADING, "LOADING", true);
  LoadThroughPanel(*this, LOADING, "LOADING", "GamePlay");
}

void DogSelectionManager::ForTutorialPlay() {
  Show(levelSelectionCanvas, "levelSelectionCanvas", true);
  Show(menuCanvas, "menuCanvas", false);
  Show(LOADING, "LOADING", true);
  // LevelSelecionHandler::ModeSelected stores the same spelling, so the two strings must change
  // together.
  PrefsManager::SetGameMode("challange");
  PrefsManager::SetCurrentLevel(1);
  PrefsManager::SetLevelMode(0);
}

void DogSelectionManager::Show(const Handle<GameObject>& target, const char* field,
                               bool active) const {
  ShowObject(*this, target, field, active);
}

// Vehicle 0 counts as owned without any stored state, so a new player has something to drive.
bool DogSelectionManager::Owned(int vehicle) const {
  return vehicle == 0 || PrefsManager::GetPlayerState(vehicle) != 0;
}

// With 5 vehicles, 4 passes and 5 or -1 gives 0. An empty showroom also gives 0, which is then no
// valid index, so ShowDog checks for emptiness first.
int DogSelectionManager::KnownVehicle(int vehicle, const char* source) const {
  if (vehicle >= 0 && vehicle < VehicleCount()) return vehicle;
  LogError("vehicle " + std::to_string(vehicle) + " from " + source + " is not one of the " +
           std::to_string(VehicleCount()) + " vehicles of the showroom; vehicle 0 is shown");
  return 0;
}

void DogSelectionManager::ShowOwnedControls(bool owned) {
  Show(lockSprite, "lockSprite", !owned);
  if (Text* price = PriceText.get()) {
    // Switching the parent hides the whole price tag, not just the number on it.
    if (Transform* tag = price->transform().parent()) tag->gameObject().SetActive(!owned);
  }
  Show(Play, "Play", owned);
  Show(unlockPlayerButton, "unlockPlayerButton", !owned);
}

// Sets the two flags to opposite values so the animator never sees both on; a model without an
// Animator is left alone.
void DogSelectionManager::SetAnimation(GameObject& model, bool in) const {
  Animator* animator = model.GetComponentInChildren<Animator>(true);
  if (!animator) return;
  animator->SetBool("out", !in);
  animator->SetBool("in", in);
}

void DogSelectionManager::UpdateBars(int vehicle) {
  const std::size_t index = static_cast<std::size_t>(vehicle);
  // Stays null for a vehicle without a specification, in which case each bar is reported and keeps
  // its earlier fill.
  const std::vector<int>* values =
      index < SpecificationValue.size() ? &SpecificationValue[index].Values : nullptr;
  for (std::size_t bar = 0; bar < sp_bar.size(); ++bar) {
    GameObject* object = sp_bar[bar].get();
    filled* fill = object ? object->GetComponent<filled>() : nullptr;
    if (!fill || !values || bar >= values->size()) {
      LogError("rating bar " + std::to_string(bar) + " of vehicle " + std::to_string(vehicle) +
               " has no filled component or no rating; it is left as it is");
      // One bad bar does not stop the rest: with 4 bars and 3 ratings, bars 0 to 2 are set and bar
      // 3 is skipped.
      continue;
    }
    fill->SetEndpoint((*values)[bar]);
  }
}

void DogSelectionManager::ShowMessage(const char* text) {
  Show(successPannel, "successPannel", true);
  Invoke("Offsuccess", kMessageSeconds);
  GameObject* panel = successPannel.get();
  if (Text* label = panel ? panel->GetComponentInChildren<Text>(true) : nullptr) label->text = text;
}

// Absent labels are passed over without a log entry, since Update calls this every frame and a
// message would repeat endlessly.
void DogSelectionManager::ShowCoins() {
  const std::string coins = std::to_string(PrefsManager::GetCoinsValue());
  if (Text* label = coinText.get()) label->text = coins;
  if (Text* label = ls_cointext.get()) label->text = coins;
}

// SetTarget and Offsuccess are also named as strings in the Invoke calls above, so a rename has to
// reach those too.
ARK_REGISTER_COMPONENT(DogSelectionManager, {
  t.Field("SpecificationValue", &DogSelectionManager::SpecificationValue);
  t.Field("sp_bar", &DogSelectionManager::sp_bar);
  t.Field("Prices", &DogSelectionManager::Prices);
  t.Field("selectedDogValue", &DogSelectionManager::selectedDogValue);
  t.Field("selectedDogArray", &DogSelectionManager::selectedDogArray);
  t.Field("nextBtn", &DogSelectionManager::nextBtn);
  t.Field("backBtn", &DogSelectionManager::backBtn);
  t.Field("nextDirt", &DogSelectionManager::nextDirt);
  t.Field("beckDirt", &DogSelectionManager::beckDirt);
  t.Field("dogSelectionCanvas", &DogSelectionManager::dogSelectionCanvas);
  t.Field("menuCanvas", &DogSelectionManager::menuCanvas);
  t.Field("levelSelectionCanvas", &DogSelectionManager::levelSelectionCanvas);
  t.Field("lockSprite", &DogSelectionManager::lockSprite);
  t.Field("LOADING", &DogSelectionManager::LOADING);
  t.Field("Play", &DogSelectionManager::Play);
  t.Field("notCash", &DogSelectionManager::notCash);
  t.Field("successPannel", &DogSelectionManager::successPannel);
  t.Field("unlockPlayerButton", &DogSelectionManager::unlockPlayerButton);
  t.Field("DirtNextBack", &DogSelectionManager::DirtNextBack);
  t.Field("MainNextBack", &DogSelectionManager::MainNextBack);
  t.Field("coinText", &DogSelectionManager::coinText);
  t.Field("ls_cointext", &DogSelectionManager::ls_cointext);
  t.Field("PriceText", &DogSelectionManager::PriceText);
  t.Field("ActiveDog", &DogSelectionManager::ActiveDog);
  t.Field("Env", &DogSelectionManager::Env);
  t.Field("CurrentEnv", &DogSelectionManager::CurrentEnv);
  t.Field("DirtModeVehicle", &DogSelectionManager::DirtModeVehicle);
  t.Field("MainCamera", &DogSelectionManager::MainCamera);
  t.Field("selectedDirtCar", &DogSelectionManager::selectedDirtCar);
  t.Field("CurrentPlayer", &DogSelectionManager::CurrentPlayer);
  t.Op("RedirectToDogSelection", &DogSelectionManager::RedirectToDogSelection);
  t.Op("BackToMainCanvas", &DogSelectionManager::BackToMainCanvas);
  t.Op("Ps_PlayEvent", &DogSelectionManager::Ps_PlayEvent);
  t.Op("SelectDogPlay", &DogSelectionManager::SelectDogPlay);
  t.Op("BackFromLevelScreen", &DogSelectionManager::BackFromLevelScreen);
  t.Op("OnNextPressed", &DogSelectionManager::OnNextPressed);
  t.Op("OnBackPressed", &DogSelectionManager::OnBackPressed);
  t.Op("OnNextDirt", &DogSelectionManager::OnNextDirt);
  t.Op("OnPreviousDirt", &DogSelectionManager::OnPreviousDirt);
  t.Op("ShowDog", &DogSelectionManager::ShowDog);
  t.Op("SetTarget", &DogSelectionManager::SetTarget);
  t.Op("UnlockSelectedDog", &DogSelectionManager::UnlockSelectedDog);
  t.Op("UnlockDog", &DogSelectionManager::UnlockDog);
  t.Op("Success_purchase", &DogSelectionManager::Success_purchase);
  t.Op("Offsuccess", &DogSelectionManager::Offsuccess);
  t.Op("OffNoCash", &DogSelectionManager::OffNoCash);
  t.Op("GiveVideoReward", &DogSelectionManager::GiveVideoReward);
  t.Op("SetLevelValue", &DogSelectionManager::SetLevelValue);
  t.Op("LoadGamePlay", &DogSelectionManager::LoadGamePlay);
  t.Op("ForTutorialPlay", &DogSelectionManager::ForTutorialPlay);
})

}  // namespace ark
