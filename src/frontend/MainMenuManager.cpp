/*
 * Turns menu operations into panel changes, stored preferences and wallet credits. At start the
 * stored quality, minimap and control settings are sent through the same setters that are
 * registered as operations, while isStart holds back their clicks. A mode choice is written to
 * PrefsManager first and then handed to the registered DogSelectionManager, which takes over the
 * screen. While the component is enabled, a subscription to DailyRewards::onClaimPrize carries
 * each claimed day to Claim. Missing scene objects are mostly logged or skipped, so the rest of an
 * operation still runs.
 */
#include "frontend/MainMenuManager.h"

#include <array>
#include <string>

#include "frontend/DailyRewards.h"
#include "frontend/DogSelectionManager.h"
#include "frontend/menu_actions.h"
#include "platform/application.h"
#include "platform/audio.h"
#include "platform/build_settings.h"
#include "platform/game_object.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "state/PrefsManager.h"
#include "state/SoundManager.h"
#include "state/Wallet.h"

namespace ark {

namespace {

// One calendar day's grant. Claim tests the two fields separately, so a 0 leaves that part out and
// one entry may carry both.
struct DailyPrize {
  int coins;
  int vehicle;  // 0: no vehicle
};

// Daily-reward days 1..7.
constexpr std::array<DailyPrize, 7> kDailyPrizes = {
    {{1000, 0}, {2000, 0}, {0, 5}, {10000, 0}, {0, 4}, {25000, 0}, {0, 12}}};

// The message text in RewardedToUser spells this amount out as a literal, so the two have to be
// changed together.
constexpr int kRewardMessageCoins = 50;
// The delay after which offitagain hides the message.
constexpr float kRewardMessageSeconds = 2;

}  // namespace

// Sets the listener and the slider from the same stored volume, so the control shows what is
// heard. The time scale is put back to 1 whatever it was before the menu started.
void MainMenuManager::Start() {
  PlayMenuMusic();
  const float volume = PrefsManager::GetSound();
  AudioListener::SetVolume(volume);
  if (Slider* slider = volume_value.get()) slider->value = volume;
  time().SetTimeScale(1);
  SetLabel(*this, CoinText, "CoinText", std::to_string(PrefsManager::GetCoinsValue()));
  ApplyStoredSettings();
  // A one-time request to open the menu at the free-or-challenge choice. It is cleared as soon as
  // it is used, otherwise every later start of the menu would open the panel again.
  if (PrefsManager::GetComeForModeSelection() == 1) {
    Show(ModeSelection, "ModeSelection", true);
    PrefsManager::SetComeForModeSelection(0);
  }
}

// Reads each preference and passes it to its setter, which updates the marks and writes the same
// value back. SetControlls has to stay the last call, because it clears isStart and any setter
// after it would click.
void MainMenuManager::ApplyStoredSettings() {
  // No click while the stored values are applied: SetControlls, which comes last, ends it.
  isStart = true;
  const int quality = PrefsManager::GetGameQuality();
  // An unknown value is reported but not replaced: a stored 2 is logged, leaves the marks as they
  // are and is still applied as quality level 2.
  if (quality != 1 && quality != 3 && quality != 6)
    LogError("the stored graphics quality " + std::to_string(quality) + " (key \"" +
             PrefsManager::gameQuality + "\") is none of 1, 3, 6; it is applied and no mark shows");
  SetGraphicQuality(quality);
  SetMinimapNorthUp(PrefsManager::GetMinimapNorthUp());
  const int controls = PrefsManager::GetControlls();
  if (controls < 0 || controls > 2)
    LogError("the stored control scheme " + std::to_string(controls) + " (key \"" +
             PrefsManager::controlls + "\") is none of 0, 1, 2; it is kept and no mark shows");
  SetControlls(controls);
}

// Reads the balance again every frame, so code that changes the coins need not notify the label.
// An unset label is skipped without a log entry, which would otherwise repeat each frame.
void MainMenuManager::Update() {
  if (Text* coins = CoinText.get()) coins->text = std::to_string(PrefsManager::GetCoinsValue());
}

void MainMenuManager::ShowSettingsPanel() {
  Show(settingPannel, "settingPannel", true);
  PlayClick(*this);
}

void MainMenuManager::BackfromSettingPannel() {
  Show(settingPannel, "settingPannel", false);
  PlayClick(*this);
}

// Accepts any value: the marks react only to 1, 3 and 6, but the value is stored and applied in
// every case.
void MainMenuManager::SetGraphicQuality(int value) {
  ShowMarks(value, 1, 3, 6, lMark, MMark, HMark);
  PrefsManager::SetGameQuality(value);
  QualitySettings::SetQualityLevel(value);
  if (!isStart) PlayClick(*this);
}

void MainMenuManager::SetControlls(int value) {
  // Tested before isStart is cleared below; the other way round, applying the stored scheme at
  // start would click.
  if (!isStart) PlayClick(*this);
  ShowMarks(value, 0, 1, 2, arrow, stering, tild);
  isStart = false;
  PrefsManager::SetControlls(value);
}

void MainMenuManager::SetMinimapNorthUp(int value) {
  // The minimap reads any value but 0 as north up.
  Show(turningMark, "turningMark", value == 0);
  Show(northUpMark, "northUpMark", value != 0);
  PrefsManager::SetMinimapNorthUp(value);
  if (!isStart) PlayClick(*this);
}

// Shows the one mark whose number equals value and hides the other two. With 1, 3, 6 and a value
// of 3, only b is shown.
void MainMenuManager::ShowMarks(int value, int first, int second, int third,
                                const Handle<GameObject>& a, const Handle<GameObject>& b,
                                const Handle<GameObject>& c) {
  // Without this return an unknown value would hide all three marks; with it they keep their
  // present state.
  if (value != first && value != second && value != third) return;
  Show(a, "mark", value == first);
  Show(b, "mark", value == second);
  Show(c, "mark", value == third);
}

// Applies the slider's current value at once and stores it, so the next Start restores the same
// level.
void MainMenuManager::SettingVolume() {
  Slider* slider = volume_value.get();
  if (!slider) {
    LogError("volume_value is not set; the volume stays as it is");
    return;
  }
  AudioListener::SetVolume(slider->value);
  PrefsManager::SetSound(slider->value);
}

// Switches the sources off and swaps the two controls, so that the unmute control takes the place
// of the mute control. The stored volume becomes 0, which is the level the next Start reads.
void MainMenuManager::MuteEvent() {
  SetSoundSources(false);
  Show(soundOn, "soundOn", true);
  Show(soundOff, "soundOff", false);
  PrefsManager::SetSound(0.0f);
}

// The sources are switched on before the click is requested. The stored volume becomes full, 1,
// and not the level that was stored before muting.
void MainMenuManager::UnMuteEvent() {
  SetSoundSources(true);
  Show(soundOn, "soundOn", false);
  Show(soundOff, "soundOff", true);
  PlayClick(*this);
  PrefsManager::SetSound(1.0f);
}

// Switches the audio sources themselves and leaves the listener volume alone. The music source
// sits on the object tagged "SoundManager" and the effects source on its first child, so the order
// of the children matters. A missing source is skipped, and the other one is still switched.
void MainMenuManager::SetSoundSources(bool enabled) const {
  GameObject* manager = world().FindWithTag("SoundManager");
  if (!manager) {
    LogError("no object is tagged \"SoundManager\"; the sound is not switched");
    return;
  }
  if (AudioSource* music = manager->GetComponent<AudioSource>()) music->SetEnabled(enabled);
  GameObject* effects = ChildAt(*manager, 0);
  if (AudioSource* source = effects ? effects->GetComponent<AudioSource>() : nullptr)
    source->SetEnabled(enabled);
}

void MainMenuManager::QuitBtnEvent() {
  Show(ExitDialog, "ExitDialog", true);
  PlayClick(*this);
}

void MainMenuManager::No() {
  Show(ExitDialog, "ExitDialog", false);
  PlayClick(*this);
}

void MainMenuManager::Yes() {
  Application::Quit();
}

void MainMenuManager::MoreGamesEvent() {
  PlayClick(*this);
  const BuildSettings& settings = BuildSettings::Current();
  Application::OpenURL(settings.store_url_prefix + "/store/apps/dev?id=" + settings.developer_id);
}

// The store page is selected by the running application's own identifier, so no id has to be kept
// here.
void MainMenuManager::RateUsButtonEvent() {
  PlayClick(*this);
  Application::OpenURL(BuildSettings::Current().store_url_prefix +
                       "/store/apps/details?id=" + Application::identifier());
}

void MainMenuManager::AcceptPolicy() {
  PrefsManager::SetPrivacyPolicy(1);
}

void MainMenuManager::Event_Privacy() {
  PlayMenuMusic();
}

void MainMenuManager::Event_VisitWebsite() {
  PlayMenuMusic();
}

// Opens the environment choice held in Modes. The similarly named ModeSelection panel, free or
// challenge, is opened by PlayButtonClick and by Start.
void MainMenuManager::ShowModeSelection() {
  Show(Modes, "Modes", true);
  PlayClick(*this);
}

void MainMenuManager::PlayButtonClick() {
  PlayOneShot();
  Show(ModeSelection, "ModeSelection", true);
}

// Hides whichever object the caller passes in. With a null argument the error is logged and the
// click still plays.
void MainMenuManager::CloseAds(GameObject* objectHide) {
  if (objectHide)
    objectHide->SetActive(false);
  else
    LogError("CloseAds was given no object; nothing is closed");
  PlayClick(*this);
}

void MainMenuManager::PlayOneShot() {
  PlayClick(*this);
}

void MainMenuManager::ClickSound() {
  PlayClick(*this);
}

void MainMenuManager::ButtonSound() {
  PlayClick(*this);
}

// The subscription is keyed by this component, which is how OnDisable finds it again.
void MainMenuManager::OnEnable() {
  DailyRewards::onClaimPrize.Add(this, [this](int day) { Claim(day); });
}

// The stored callback captures this component, so it must not outlive the enabled period; left in
// place, it would keep granting prizes for a disabled menu.
void MainMenuManager::OnDisable() {
  DailyRewards::onClaimPrize.Remove(this);
}

void MainMenuManager::Claim(int Day) {
  // Rejects days outside the table before the subtraction below, so the index stays within 0 to 6.
  if (Day < 1 || Day > static_cast<int>(kDailyPrizes.size())) return;
  // Days count from 1 and the table from 0: day 3 reads entry 2, which is {0, 5}, so no coins are
  // credited and vehicle 5 gets state 1.
  const DailyPrize& prize = kDailyPrizes[static_cast<std::size_t>(Day - 1)];
  if (prize.coins > 0) Wallet::Credit(prize.coins);
  if (prize.vehicle > 0) PrefsManager::SetPlayerState(prize.vehicle, 1);
}

// Fills in the text before the panel is shown. The coins are credited on every call, even when the
// panel or its text is missing.
void MainMenuManager::RewardedToUser() {
  GameObject* panel = rewarded.get();
  GameObject* message = panel ? ChildAt(*panel, 0) : nullptr;
  if (Text* text = message ? message->GetComponent<Text>() : nullptr)
    text->text = "You are rewarded 50 Coins.";
  Show(rewarded, "rewarded", true);
  Wallet::Credit(kRewardMessageCoins);
  // The string is the name under which offitagain is registered below, so renaming one requires
  // renaming the other.
  Invoke("offitagain", kRewardMessageSeconds);
}

void MainMenuManager::offitagain() {
  Show(rewarded, "rewarded", false);
}

// Stores only the game mode; the level mode keeps the value of the last environment choice.
void MainMenuManager::FreeMode() {
  PlayClick(*this);
  Show(Modes, "Modes", false);
  PrefsManager::SetGameMode("free");
  if (DogSelectionManager* showroom = DogSelectionManager::instance)
    showroom->RedirectToDogSelection();
  else
    LogError("no vehicle screen is registered; the showroom is not opened");
}

// Adds the click to ModeSelected, which is silent on its own.
void MainMenuManager::ChallangeMode(int modselect) {
  PlayClick(*this);
  ModeSelected(modselect);
}

// Stores the challenge mode and the environment before looking for the showroom, so the choice is
// kept even when no showroom is registered and the method stops early.
void MainMenuManager::ModeSelected(int modselect) {
  Show(Modes, "Modes", false);
  PrefsManager::SetGameMode("challange");
  PrefsManager::SetLevelMode(modselect);
  DogSelectionManager* showroom = DogSelectionManager::instance;
  if (!showroom) {
    LogError("no vehicle screen is registered; the environment choice goes no further");
    return;
  }
  // Every environment except snow (1) goes through the normal way into the vehicle screen.
  if (modselect != 1) {
    showroom->RedirectToDogSelection();
    return;
  }
  // For snow the canvases are switched here, vehicle screen on and menu off, and SelectDogPlay is
  // then called directly in place of RedirectToDogSelection.
  Show(showroom->dogSelectionCanvas, "dogSelectionCanvas", true);
  Show(showroom->menuCanvas, "menuCanvas", false);
  showroom->SelectDogPlay();
}

// Supplies this component to ShowObject, so callers pass only the handle, the field's name and the
// wanted state.
void MainMenuManager::Show(const Handle<GameObject>& target, const char* field, bool active) const {
  ShowObject(*this, target, field, active);
}

void MainMenuManager::PlayMenuMusic() const {
  if (SoundManager* sounds = SoundManager::Instance)
    sounds->PlayAudio(sounds->menuSound);
  else
    LogError("no SoundManager is registered; the menu music is not played");
}

// The names are plain strings that the compiler does not compare with the members, so renaming a
// member leaves its registered name unchanged. Anything that refers to the old name depends on
// that string.
ARK_REGISTER_COMPONENT(MainMenuManager, {
  t.Field("soundOn", &MainMenuManager::soundOn);
  t.Field("soundOff", &MainMenuManager::soundOff);
  t.Field("ExitDialog", &MainMenuManager::ExitDialog);
  t.Field("settingPannel", &MainMenuManager::settingPannel);
  t.Field("Modes", &MainMenuManager::Modes);
  t.Field("rewarded", &MainMenuManager::rewarded);
  t.Field("volume_value", &MainMenuManager::volume_value);
  t.Field("CoinText", &MainMenuManager::CoinText);
  t.Field("lMark", &MainMenuManager::lMark);
  t.Field("MMark", &MainMenuManager::MMark);
  t.Field("HMark", &MainMenuManager::HMark);
  t.Field("arrow", &MainMenuManager::arrow);
  t.Field("stering", &MainMenuManager::stering);
  t.Field("tild", &MainMenuManager::tild);
  t.Field("turningMark", &MainMenuManager::turningMark);
  t.Field("northUpMark", &MainMenuManager::northUpMark);
  t.Field("ModeSelection", &MainMenuManager::ModeSelection);
  t.Field("isStart", &MainMenuManager::isStart);
  t.Op("ShowSettingsPanel", &MainMenuManager::ShowSettingsPanel);
  t.Op("BackfromSettingPannel", &MainMenuManager::BackfromSettingPannel);
  t.Op("SetGraphicQuality", &MainMenuManager::SetGraphicQuality);
  t.Op("SetControlls", &MainMenuManager::SetControlls);
  t.Op("SetMinimapNorthUp", &MainMenuManager::SetMinimapNorthUp);
  t.Op("SettingVolume", &MainMenuManager::SettingVolume);
  t.Op("MuteEvent", &MainMenuManager::MuteEvent);
  t.Op("UnMuteEvent", &MainMenuManager::UnMuteEvent);
  t.Op("QuitBtnEvent", &MainMenuManager::QuitBtnEvent);
  t.Op("No", &MainMenuManager::No);
  t.Op("Yes", &MainMenuManager::Yes);
  t.Op("MoreGamesEvent", &MainMenuManager::MoreGamesEvent);
  t.Op("RateUsButtonEvent", &MainMenuManager::RateUsButtonEvent);
  t.Op("AcceptPolicy", &MainMenuManager::AcceptPolicy);
  t.Op("Event_Privacy", &MainMenuManager::Event_Privacy);
  t.Op("Event_VisitWebsite", &MainMenuManager::Event_VisitWebsite);
  t.Op("ShowModeSelection", &MainMenuManager::ShowModeSelection);
  t.Op("PlayButtonClick", &MainMenuManager::PlayButtonClick);
  t.Op("CloseAds", &MainMenuManager::CloseAds);
  t.Op("PlayOneShot", &MainMenuManager::PlayOneShot);
  t.Op("ClickSound", &MainMenuManager::ClickSound);
  t.Op("ButtonSound", &MainMenuManager::ButtonSound);
  t.Op("Claim", &MainMenuManager::Claim);
  t.Op("RewardedToUser", &MainMenuManager::RewardedToUser);
  t.Op("offitagain", &MainMenuManager::offitagain);
  t.Op("FreeMode", &MainMenuManager::FreeMode);
  t.Op("ChallangeMode", &MainMenuManager::ChallangeMode);
  t.Op("ModeSelected", &MainMenuManager::ModeSelected);
})

}  // namespace ark
