/*
 * Leads the player from the choice of mode to a list of levels, or straight into the gameplay
 * scene for free mode. The chosen mode travels through PrefsManager: ModeSelected stores it, and
 * StoredListIndex reads it back as an index into Levels. ShowChosenLevels repeats the last stored
 * choice without asking again. ShowList checks each index before use, so a wrong one is logged and
 * switches nothing.
 */
#include "frontend/LevelSelecionHandler.h"

#include <string>

#include "frontend/menu_actions.h"
#include "platform/game_object.h"
#include "platform/registry.h"
#include "state/PrefsManager.h"

namespace ark {

namespace {
// The base counter at which the desert and the snow environment open.
constexpr int kDesertOpensAfter = 10;
constexpr int kSnowOpensAfter = 20;
}  // namespace

void LevelSelecionHandler::OnEnable() {
  // Coming back from a level opens the first list at once; otherwise the mode choice is shown and
  // that list is hidden.
  const bool back_from_level = PrefsManager::GetComeForLevelSelection() == 1;
  ShowObject(*this, Modes, "Modes", !back_from_level);
  ShowList(0, back_from_level);
}

void LevelSelecionHandler::FreeMode() {
  PlayClick(*this);
  ShowObject(*this, Modes, "Modes", false);
  PrefsManager::SetGameMode("free");
  ShowObject(*this, loading, "loading", true);
  LoadThroughPanel(*this, loading, "loading", "GamePlay");
}

void LevelSelecionHandler::ChallangeMode(int modselect) {
  PlayClick(*this);
  // Numbers outside 0 to 2 do nothing beyond the click, so they are never stored.
  if (modselect >= 0 && modselect <= 2) ModeSelected(modselect);
}

void LevelSelecionHandler::ModeSelected(int modselect) {
  PlayClick(*this);
  ShowObject(*this, Modes, "Modes", false);
  PrefsManager::SetGameMode("challange");
  PrefsManager::SetLevelMode(modselect);
  // The mode must be stored first, because StoredListIndex reads it from there and not from the
  // argument.
  ShowOnlyList(StoredListIndex());
}

// Both tests are strict: a counter of 10 leaves the desert locked and 11 opens it, while snow
// needs 21. Locks are only ever hidden here, not put back.
void LevelSelecionHandler::UnlockModes() {
  const int base = PrefsManager::GetLevelLocking();
  if (base > kDesertOpensAfter) HideLock(Desertmode, "Desertmode");
  if (base > kSnowOpensAfter) HideLock(snowmode, "snowmode");
}

void LevelSelecionHandler::ShowChosenLevels() {
  if (PrefsManager::GetGameMode() == "free") {
    // Free mode has no level list, so the stored choice leads directly to loading the game.
    FreeMode();
    return;
  }
  ShowObject(*this, Modes, "Modes", false);
  ShowOnlyList(StoredListIndex());
}

void LevelSelecionHandler::ShowOnlyList(int mode) {
  // A list left open by an earlier visit of the canvas would show through the chosen one.
  for (int other = 0; other < static_cast<int>(Levels.size()); ++other)
    if (other != mode) ShowList(other, false);
  ShowList(mode, true);
}

// Falls back to list 0 for display only; the stored mode stays as it was. With Levels empty the
// result is still 0, which ShowList then rejects.
int LevelSelecionHandler::StoredListIndex() const {
  const int mode = PrefsManager::GetLevelMode();
  // The sign is tested before the cast, as a negative mode would turn into a large unsigned
  // number.
  if (mode >= 0 && static_cast<std::size_t>(mode) < Levels.size()) return mode;
  LogError("the stored level mode " + std::to_string(mode) + " (key \"" + PrefsManager::Modes +
           "\") has no level list; the first list is shown");
  return 0;
}

void LevelSelecionHandler::ShowList(int mode, bool active) {
  if (mode < 0 || static_cast<std::size_t>(mode) >= Levels.size()) {
    LogError("Levels has no list for level mode " + std::to_string(mode) +
             "; no level list is switched " + (active ? "on" : "off"));
    return;
  }
  ShowObject(*this, Levels[static_cast<std::size_t>(mode)], "Levels", active);
}

void LevelSelecionHandler::HideLock(const Handle<GameObject>& control, const char* field) {
  GameObject* object = control.get();
  // A missing control and a control without children both end as a null overlay and share the one
  // error below.
  GameObject* overlay = object ? ChildAt(*object, 0) : nullptr;
  if (overlay)
    overlay->SetActive(false);
  else
    LogError(std::string(field) + " has no lock overlay as its child 0; it stays locked");
}

ARK_REGISTER_COMPONENT(LevelSelecionHandler, {
  t.Field("Levels", &LevelSelecionHandler::Levels);
  t.Field("Modes", &LevelSelecionHandler::Modes);
  t.Field("Desertmode", &LevelSelecionHandler::Desertmode);
  t.Field("snowmode", &LevelSelecionHandler::snowmode);
  t.Field("loading", &LevelSelecionHandler::loading);
  t.Op("FreeMode", &LevelSelecionHandler::FreeMode);
  t.Op("ChallangeMode", &LevelSelecionHandler::ChallangeMode);
  t.Op("ModeSelected", &LevelSelecionHandler::ModeSelected);
  t.Op("UnlockModes", &LevelSelecionHandler::UnlockModes);
  t.Op("ShowChosenLevels", &LevelSelecionHandler::ShowChosenLevels);
})

}  // namespace ark
