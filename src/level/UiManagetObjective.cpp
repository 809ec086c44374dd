/*
 * Runs the in-game HUD: briefing cards, pause and result panels, control modes, fuel and scene
 * changes, reached by other components through the static `instance`. Cards go through `OpenCard`,
 * which pauses the game for the first and queues later ones until `HideObjectivePannel` has worked
 * through them. Their text is typed by a coroutine that stops once `typewriter_` has changed. The
 * `ChangeControlTo...` methods swap controls and cameras, then point the minimap, route and
 * traffic at what is steered.
 */
#include "level/UiManagetObjective.h"

#include <string>
#include <utility>

#include "level/Checkpoint.h"
#include "level/DrawMapPath.h"
#include "level/GuidanceMarker.h"
#include "level/LevelManager.h"
#include "level/LevelProperties.h"
#include "level/ParkVehicle.h"
#include "platform/analytics.h"
#include "platform/game_object.h"
#include "platform/helicopter.h"
#include "platform/minimap.h"
#include "platform/registry.h"
#include "platform/scenes.h"
#include "platform/text.h"
#include "platform/traffic.h"
#include "platform/transform.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "platform/walker.h"
#include "state/PrefsManager.h"
#include "state/SoundManager.h"
#include "state/Wallet.h"

namespace ark {

UiManagetObjective* UiManagetObjective::instance = nullptr;

namespace {
constexpr const char* kFreeMode = "free";
constexpr float kLetterDelay = 0.025f;  // real time, the game is paused meanwhile
constexpr int kRefillPrice = 1000;      // the wallet must hold more than this
constexpr float kErrorNoticeTime = 4;   // scaled time
constexpr float kStageLoadingTime = 4;  // scaled time
constexpr int kMenuBuildIndex = 1;
constexpr const char* kBriefingTitle = "OBJECTIVE";

// The vehicle kit's fuel reports go to the gauge of the HUD that installed this.
struct FuelGaugeHook {
  // A plain pointer that does not keep the HUD alive, which is why OnDestroy takes the hook out
  // again.
  UiManagetObjective* hud;
  void operator()(float fraction) const { hud->FillFuelbar(fraction); }
};

// A handle that resolves to nothing is skipped silently, so a HUD may leave a panel unset.
void Switch(const Handle<GameObject>& object, bool on) {
  if (GameObject* o = object.get()) o->SetActive(on);
}

void PlayClick() {
  if (SoundManager* sound = SoundManager::Instance) sound->PlayOneShotSounds(sound->click);
}

// Mode and level are read at the moment of sending, so an event for the current level has to go
// out before `Next` raises the stored number.
void SendProgression(ProgressionStatus status) {
  AnalyticsSdk::NewProgressionEvent(status, PrefsManager::GetGameMode(),
                                    PrefsManager::GetCurrentLevel());
}

/// Length in bytes of the UTF-8 character that starts at `text[at]`, so that a letter of
/// several bytes appears whole.
std::size_t CharacterLength(const std::string& text, std::size_t at) {
  // Counts the continuation bytes, which have the form 10xxxxxx. For the euro sign, E2 82 AC, both
  // 82 and AC match and the length is 3; for "AB" at 0 the B does not match and it is 1. The size
  // check keeps a character cut off at the end within the text.
  std::size_t length = 1;
  while (at + length < text.size() &&
         (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80)
    ++length;
  return length;
}
}  // namespace

void UiManagetObjective::Awake() {
  instance = this;
  VehicleHooks::Of(world()).fuelChanged = FuelGaugeHook{this};
  if (SoundManager* sound = SoundManager::Instance) sound->PlayAudio(sound->BgSound);
}

void UiManagetObjective::Start() {
  SendProgression(ProgressionStatus::Start);
}

void UiManagetObjective::OnDestroy() {
  // Another HUD may have registered itself since, and its pointer must survive this one's
  // destruction.
  if (instance == this) instance = nullptr;
  std::function<void(float)>& reports = VehicleHooks::Of(world()).fuelChanged;
  // `target` gives null unless the function holds a FuelGaugeHook, so reports installed by other
  // code, or by another HUD, stay in place.
  const auto* hook = reports.target<FuelGaugeHook>();
  if (hook && hook->hud == this) reports = nullptr;
}

void UiManagetObjective::ShowObjective(std::string text) {
  OpenCard({kBriefingTitle, std::move(text)});
}

void UiManagetObjective::ShowTask(std::string text, std::string title, std::string keys) {
  // Set at once, even if the card itself has to wait in the queue.
  if (Text* line = TaskLine.get()) line->text = text;
  OpenCard({std::move(title), std::move(text), std::move(keys)});
}

void UiManagetObjective::OpenCard(Card card) {
  const GameObject* panel = ObjectivePannel.get();
  // An open panel means a card is still being read, so the new one waits instead of replacing it.
  // If no panel is set, nothing counts as open and each card starts right away.
  if (panel && panel->activeSelf()) {
    waiting_.push_back(std::move(card));
    return;
  }
  Switch(ObjectivePannel, true);
  StartCard(std::move(card));
  SetTimeScale(0);
  HideGamePlay();
}

void UiManagetObjective::StartCard(Card card) {
  if (Text* title = ObjectiveTitle.get()) title->text = std::move(card.title);
  // A card without keys leaves the line as the last card or control mode set it.
  if (!card.keys.empty()) ShowKeys(card.keys);
  StartCoroutine(TextSteps(std::move(card.text)));
}

void UiManagetObjective::HideObjectivePannel() {
  // While cards wait, the panel stays open and the game paused; each call starts the oldest one.
  // After three cards opened in a row, the first two calls show cards two and three, and the third
  // call closes the panel.
  if (!waiting_.empty()) {
    Card next = std::move(waiting_.front());
    waiting_.pop_front();
    StartCard(std::move(next));
    return;
  }
  // Stops a typewriter still at work, which would otherwise go on ticking behind the closed panel.
  ++typewriter_;
  typing_ = false;
  Switch(ObjectivePannel, false);
  SetTimeScale(1);
  ShowGamePlay();
}

void UiManagetObjective::FinishTyping() {
  if (!typing_) return;
  ++typewriter_;  // the running typewriter stops at its next letter
  // The stopped coroutine returns without clearing this flag, so it has to happen here.
  typing_ = false;
  if (Text* label = ObjectiveText.get()) label->text = typed_text_;
}

// Each run takes a number and compares it after every wait. If run 4 is typing when run 5 starts,
// run 4 wakes, finds 5 and returns without touching the label or `typing_`, which belong to run 5
// by then.
Task UiManagetObjective::TextSteps(std::string text) {
  const int typewriter = ++typewriter_;  // a newer text takes the panel over
  Text* label = ObjectiveText.get();
  if (!label) {
    LogError("ObjectiveText is not set; the text \"" + text + "\" is not shown");
    co_return;
  }
  label->text.clear();
  // Kept as a member because FinishTyping needs the whole text while the coroutine has written
  // only part of it.
  typed_text_ = text;
  typing_ = true;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = CharacterLength(text, at);
    label->text.append(text, at, length);
    at += length;
    co_await RealSeconds{kLetterDelay};
    // Tested before the sound, so a replaced run does not tick once more.
    if (typewriter != typewriter_) co_return;
    if (AudioSource* source = gameObject().GetComponent<AudioSource>())
      source->PlayOneShot(ticksound);
  }
  typing_ = false;
}

void UiManagetObjective::ShowComplete() {
  Switch(Complete, true);
  HideGamePlay();
  // Free mode skips both the unlocking and the completion event.
  if (PrefsManager::GetGameMode() != kFreeMode) {
    const int unlocked = PrefsManager::GetLockedLevel();
    // Only a level at or above the stored mark moves it: with 5 stored, completing level 5 sets 6,
    // while replaying level 3 changes nothing.
    if (PrefsManager::GetCurrentLevel() >= unlocked) PrefsManager::SetLockedLevel(unlocked + 1);
    SendProgression(ProgressionStatus::Complete);
  }
  if (SoundManager* sound = SoundManager::Instance) sound->PlayOneShotSounds(sound->LevelComplete);
}

void UiManagetObjective::ShowFail() {
  Switch(Fail, true);
  HideGamePlay();
  if (SoundManager* sound = SoundManager::Instance) sound->PlayAudio(sound->levelFail);
  SendProgression(ProgressionStatus::Fail);
}

void UiManagetObjective::ChangeControlToTps(Transform& target) {
  Switch(DriveControls, false);
  Switch(Car_camera, false);
  Switch(ThirdPersonControl, true);
  ShowKeys(WalkKeys);
  if (WalkerCamera* camera = walkerCamera.get()) {
    camera->gameObject().SetActive(true);
    camera->SetMainTarget(&target.gameObject());
  }
  PointMinimapAt(&target.gameObject());
}

void UiManagetObjective::ChangeControlToDrive() {
  Switch(Car_camera, true);
  Switch(DriveControls, true);
  Switch(ThirdPersonControl, false);
  ShowKeys(DriveKeys);
  if (WalkerCamera* camera = walkerCamera.get()) camera->gameObject().SetActive(false);
  // This mode gets no target passed in, so the vehicle must already be the manager's
  // `SelectedPlayer` for the map and traffic to follow it.
  if (const LevelManager* level = LevelManager::instace)
    PointMinimapAt(level->SelectedPlayer.get());
}

void UiManagetObjective::ChangeControlToHeli(Transform& target) {
  Switch(DriveControls, false);
  Switch(Car_camera, false);
  Switch(ThirdPersonControl, false);
  if (WalkerCamera* camera = walkerCamera.get()) camera->gameObject().SetActive(false);
  Switch(HeliControl, true);
  ShowKeys(FlyKeys);
  if (HelicopterCamera* camera = HeliCam.get()) {
    camera->gameObject().SetActive(true);
    camera->Target = Handle<GameObject>(&target.gameObject());
  }
  PointMinimapAt(&target.gameObject());
}

void UiManagetObjective::PointMinimapAt(GameObject* steered) {
  // Minimap, route and traffic are each optional, and a null `steered` leaves all of them on their
  // previous target.
  const LevelManager* level = LevelManager::instace;
  MapCanvasController* minimap = level ? level->canvasController.get() : nullptr;
  if (minimap && steered) minimap->SetPlayer(steered);
  if (DrawMapPath* route = level ? level->mapPath.get() : nullptr; route && steered)
    route->SetPlayer(steered);
  // Traffic follows and despawns around whatever the player steers.
  if (AIContoller* traffic = AIContoller::manager; traffic && steered) traffic->SetPlayer(steered);
}

// A task's card shows the keys the task is played with, before the controls switch over: a
// parking place is driven to, a checkpoint flown to, anything else walked to.
std::string UiManagetObjective::KeysFor(const GameObject& objective) const {
  const GameObject* target = GuidanceMarker::TargetIn(objective);
  // In a card, an empty result means that the keys already on display stay.
  if (!target) return {};
  // Tested first, so a target that has both components counts as a parking place.
  if (target->GetComponent<ParkVehicle>()) return DriveKeys;
  if (target->GetComponent<Checkpoint>()) return FlyKeys;
  return WalkKeys;
}

void UiManagetObjective::ShowKeys(const std::string& keys) {
  if (Text* label = ObjectiveKeys.get()) label->text = keys;
}

void UiManagetObjective::HideGamePlay() {
  SetControlsAlpha(0);
}

void UiManagetObjective::ShowGamePlay() {
  SetControlsAlpha(1);
}

// Hides by alpha and not by deactivating, so the control mode chosen by the `ChangeControlTo...`
// methods is kept.
void UiManagetObjective::SetControlsAlpha(float alpha) {
  const GameObject* controls = DriveControls.get();
  if (CanvasGroup* group = controls ? controls->GetComponent<CanvasGroup>() : nullptr) {
    group->alpha = alpha;
    return;
  }
  LogError("DriveControls has no CanvasGroup; the controls' alpha stays as it was");
}

void UiManagetObjective::FillFuelbar(float fraction) {
  if (Image* bar = fuelBar.get()) bar->fillAmount = fraction;
  // Rising fuel does not close this panel again; the refill methods do that themselves.
  if (fraction <= 0) Switch(OutOfFuel, true);
}

void UiManagetObjective::FillFuelTank() {
  // A balance of exactly 1000 is refused, 1001 is enough.
  if (Wallet::Balance() <= kRefillPrice) {
    Switch(error, true);
    // The delay counts in scaled time, so the notice stays up while the game is paused.
    Invoke("OffError", kErrorNoticeTime);
    return;
  }
  // Looked up before the charge, so a player without a CarController pays nothing.
  CarController* car = PlayerCar();
  if (!car) return;
  Wallet::Charge(kRefillPrice);
  car->FillFullTank();
  Switch(OutOfFuel, false);
}

// Refills without a balance check or a charge.
void UiManagetObjective::FullTankWithVideo() {
  CarController* car = PlayerCar();
  if (!car) return;
  car->FillFullTank();
  Switch(OutOfFuel, false);
}

// Logs the failure itself, so callers just return on null.
CarController* UiManagetObjective::PlayerCar() const {
  const LevelManager* manager = LevelManager::instace;
  const GameObject* player = manager ? manager->SelectedPlayer.get() : nullptr;
  if (CarController* car = player ? player->GetComponent<CarController>() : nullptr) return car;
  LogError(
      "the player's vehicle has no CarController; the tank is not refilled and no "
      "coins are taken");
  return nullptr;
}

void UiManagetObjective::OffError() {
  Switch(error, false);
}

void UiManagetObjective::ShowPause() {
  Switch(Pause, true);
  SetTimeScale(0);
  HideGamePlay();
  PlayClick();
}

void UiManagetObjective::Resume() {
  Switch(Pause, false);
  SetTimeScale(1);
  ShowGamePlay();
  PlayClick();
}

void UiManagetObjective::Restart() {
  Switch(Loading, true);
  scenes().LoadSceneAsync(scenes().activeSceneBuildIndex());
  PlayClick();
}

void UiManagetObjective::Home() {
  Switch(Loading, true);
  scenes().LoadSceneAsync(kMenuBuildIndex);
  PlayClick();
}

void UiManagetObjective::Next() {
  const int level = PrefsManager::GetCurrentLevel() + 1;
  PrefsManager::SetCurrentLevel(level);
  Switch(Loading, true);
  const int here = scenes().activeSceneBuildIndex();
  // With `TotalLevels` at 10, going from 8 to 9 reloads this scene, while going from 9 to 10 loads
  // the scene one build index lower. The order of scenes in the build therefore matters here and
  // in `NextObjective`.
  scenes().LoadSceneAsync(level < TotalLevels ? here : here - 1);
}

void UiManagetObjective::NextObjective() {
  Switch(Loading, true);
  const LevelManager* manager = LevelManager::instace;
  const LevelProperties* level = manager ? manager->CurrentLevelProperties.get() : nullptr;
  // A missing manager or level is treated like a completed one, so the player leaves the scene
  // instead of waiting for a task that cannot come.
  if (!level || level->CheckComplete()) {
    PrefsManager::SetComeForLevelSelection(1);
    scenes().LoadSceneAsync(scenes().activeSceneBuildIndex() - 1);
  } else {
    // Objectives remain, so the scene is kept: the loading panel covers it until `offLoading`
    // opens the next task card.
    Switch(Complete, false);
    if (SoundManager* sound = SoundManager::Instance) sound->PlayAudio(sound->BgSound);
    Invoke("offLoading", kStageLoadingTime);
  }
  // Needed for the delayed call above as well: its delay counts in scaled time and would not run
  // out at scale 0.
  SetTimeScale(1);
}

void UiManagetObjective::offLoading() {
  Switch(Loading, false);
  // Has to come before ShowTask, whose card sets the scale to 0; in the reverse order the game
  // would run on behind the briefing.
  SetTimeScale(1);
  ShowTask(statment, statmentTitle);
  ShowGamePlay();
}

void UiManagetObjective::SetTimeScale(float scale) {
  time().SetTimeScale(scale);
}

// `OffError` and `offLoading` are also named by string in the Invoke calls above, so a rename has
// to cover those places too.
ARK_REGISTER_COMPONENT(UiManagetObjective, {
  t.Field("ObjectivePannel", &UiManagetObjective::ObjectivePannel);
  t.Field("Pause", &UiManagetObjective::Pause);
  t.Field("Fail", &UiManagetObjective::Fail);
  t.Field("Complete", &UiManagetObjective::Complete);
  t.Field("Loading", &UiManagetObjective::Loading);
  t.Field("OutOfFuel", &UiManagetObjective::OutOfFuel);
  t.Field("error", &UiManagetObjective::error);
  t.Field("ObjectiveText", &UiManagetObjective::ObjectiveText);
  t.Field("ObjectiveTitle", &UiManagetObjective::ObjectiveTitle);
  t.Field("TaskLine", &UiManagetObjective::TaskLine);
  t.Field("ObjectiveKeys", &UiManagetObjective::ObjectiveKeys);
  t.Field("DriveKeys", &UiManagetObjective::DriveKeys);
  t.Field("WalkKeys", &UiManagetObjective::WalkKeys);
  t.Field("FlyKeys", &UiManagetObjective::FlyKeys);
  t.Field("TotalLevels", &UiManagetObjective::TotalLevels);
  t.Field("fuelBar", &UiManagetObjective::fuelBar);
  t.Field("DriveControls", &UiManagetObjective::DriveControls);
  t.Field("Car_camera", &UiManagetObjective::Car_camera);
  t.Field("ThirdPersonControl", &UiManagetObjective::ThirdPersonControl);
  t.Field("HeliControl", &UiManagetObjective::HeliControl);
  t.Field("walkerCamera", &UiManagetObjective::walkerCamera);
  t.Field("HeliCam", &UiManagetObjective::HeliCam);
  t.Field("ticksound", &UiManagetObjective::ticksound);
  t.Field("statment", &UiManagetObjective::statment);
  t.Field("statmentTitle", &UiManagetObjective::statmentTitle);
  t.Op("ShowObjective", &UiManagetObjective::ShowObjective);
  t.Op("HideObjectivePannel", &UiManagetObjective::HideObjectivePannel);
  t.Op("ShowComplete", &UiManagetObjective::ShowComplete);
  t.Op("ShowFail", &UiManagetObjective::ShowFail);
  t.Op("ChangeControlToDrive", &UiManagetObjective::ChangeControlToDrive);
  t.Op("HideGamePlay", &UiManagetObjective::HideGamePlay);
  t.Op("ShowGamePlay", &UiManagetObjective::ShowGamePlay);
  t.Op("FillFuelbar", &UiManagetObjective::FillFuelbar);
  t.Op("FillFuelTank", &UiManagetObjective::FillFuelTank);
  t.Op("FullTankWithVideo", &UiManagetObjective::FullTankWithVideo);
  t.Op("OffError", &UiManagetObjective::OffError);
  t.Op("ShowPause", &UiManagetObjective::ShowPause);
  t.Op("Resume", &UiManagetObjective::Resume);
  t.Op("Restart", &UiManagetObjective::Restart);
  t.Op("Home", &UiManagetObjective::Home);
  t.Op("NextObjective", &UiManagetObjective::NextObjective);
  t.Op("offLoading", &UiManagetObjective::offLoading);
  t.Op("Next", &UiManagetObjective::Next);
  t.Op("SetTimeScale", &UiManagetObjective::SetTimeScale);
})

}  // namespace ark
