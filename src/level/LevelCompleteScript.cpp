#include "level/LevelCompleteScript.h"

#include <string>

#include "level/LevelManager.h"
#include "level/LevelProperties.h"
#include "platform/game_object.h"
#include "platform/registry.h"
#include "platform/scenes.h"
#include "platform/text.h"
#include "platform/world.h"
#include "state/PrefsManager.h"
#include "state/SoundManager.h"

namespace ark {

namespace {

constexpr int kSnowOffset = 26;        // snow levels are 27..36
constexpr int kDesertOffset = 36;      // desert levels count from 37
constexpr int kFirstDesertLevel = 37;  // the snow environment ends before it

// The end of the last level of the level list: no Next is offered from there. A stage break
// of that level keeps Next, which carries on with the next stage. Without a level list the
// last level is unknown and Next stays.
bool AtEndOfLastLevel(int level) {
  const LevelManager* manager = LevelManager::instace;
  if (!manager || manager->Levels.empty() || level < static_cast<int>(manager->Levels.size()))
    return false;
  const LevelProperties* playing = manager->CurrentLevelProperties.get();
  return !playing || playing->CheckComplete();
}

void LoadMenu(SceneManager& scenes) {
  scenes.LoadScene(scenes.activeSceneBuildIndex() - 1);
}

void Reload(SceneManager& scenes) {
  scenes.LoadScene(scenes.activeSceneBuildIndex());
}

}  // namespace

void LevelCompleteScript::OnEnable() {
  if (AtEndOfLastLevel(PrefsManager::GetCurrentLevel()))
    if (GameObject* next = nextbutton.get()) next->SetActive(false);
  if (AudioSource* source = audio.get()) world().Destroy(*source);
  if (Text* wallet = allcoin.get()) wallet->text = std::to_string(PrefsManager::GetCoinsValue());
  UnlockNextLevel();
  if (SoundManager* sounds = SoundManager::Instance) {
    sounds->PlayAudio(sounds->LevelComplete);
    sounds->OffPlayTimmerSound();
  } else {
    LogError("no SoundManager is registered; the level-complete jingle is not played");
  }
}

// Completing the furthest unlocked level of an environment opens the next one; replaying an
// earlier level changes nothing.
void LevelCompleteScript::UnlockNextLevel() const {
  const int level = PrefsManager::GetCurrentLevel();
  switch (PrefsManager::GetLevelMode()) {
    case 0:
      if (level >= PrefsManager::GetLevelLocking())
        PrefsManager::SetLevelLocking(PrefsManager::GetLevelLocking() + 1);
      break;
    case 1:
      if (level - kSnowOffset >= PrefsManager::GetSnowLevelLocking())
        PrefsManager::SetSnowLevelLocking(PrefsManager::GetSnowLevelLocking() + 1);
      break;
    case 2:
      if (level - kDesertOffset >= PrefsManager::GetDesertLevelLocking())
        PrefsManager::SetDesertLevelLocking(PrefsManager::GetDesertLevelLocking() + 1);
      break;
    default:
      break;
  }
}

void LevelCompleteScript::NextButtonEvent() {
  LeavePanel();
  const int level = PrefsManager::GetCurrentLevel() + 1;
  PrefsManager::SetCurrentLevel(level);
  gameObject().SetActive(false);
  if (PrefsManager::GetLevelMode() == 1 && level == kFirstDesertLevel) {
    PrefsManager::SetComeForModeSelection(1);
    LoadMenu(scenes());
  } else {
    Reload(scenes());
  }
  Click();
  time().SetTimeScale(1);
}

void LevelCompleteScript::ReplayButtonEvent() {
  LeavePanel();
  gameObject().SetActive(false);
  Reload(scenes());
  Click();
  time().SetTimeScale(1);
}

void LevelCompleteScript::RedirectHome() {
  time().SetTimeScale(1);
  LeavePanel();
  LoadMenu(scenes());
  Click();
}

// The star display goes and the loading overlay comes up.
void LevelCompleteScript::LeavePanel() {
  if (GameObject* stars = starobj.get()) world().Destroy(*stars);
  if (GameObject* loading = LOADING.get()) loading->SetActive(true);
}

void LevelCompleteScript::Click() const {
  if (SoundManager* sounds = SoundManager::Instance)
    sounds->PlayOneShotSounds(sounds->click);
  else
    LogError("no SoundManager is registered; the click is not played");
}

ARK_REGISTER_COMPONENT(LevelCompleteScript, {
  t.Field("allcoin", &LevelCompleteScript::allcoin);
  t.Field("freecoin", &LevelCompleteScript::freecoin);
  t.Field("rewardtext", &LevelCompleteScript::rewardtext);
  t.Field("timetocompleteLevel", &LevelCompleteScript::timetocompleteLevel);
  t.Field("LOADING", &LevelCompleteScript::LOADING);
  t.Field("nextbutton", &LevelCompleteScript::nextbutton);
  t.Field("starobj", &LevelCompleteScript::starobj);
  t.Field("audio", &LevelCompleteScript::audio);
  t.Op("NextButtonEvent", &LevelCompleteScript::NextButtonEvent);
  t.Op("ReplayButtonEvent", &LevelCompleteScript::ReplayButtonEvent);
  t.Op("RedirectHome", &LevelCompleteScript::RedirectHome);
})

}  // namespace ark
