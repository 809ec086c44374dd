/*
 * Sets up a play session from stored preferences and keeps track of what the player steers. Start
 * picks the vehicle, then the level or free roam, shows the briefing, and only then activates the
 * player and the level object. SelectedPlayer and CurrentLevelProperties are the shared state: the
 * choosing methods fill them, and placement, cameras and task completion read them. TakeHelicopter
 * later swaps the player without repeating the set-up.
 */
#include "level/LevelManager.h"

#include <string>

#include "level/DrawMapPath.h"
#include "level/LevelProperties.h"
#include "level/UiManagetObjective.h"
#include "level/VehicleProperties.h"
#include "platform/game_object.h"
#include "platform/helicopter.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/minimap.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/registry.h"
#include "platform/render.h"
#include "platform/traffic.h"
#include "platform/transform.h"
#include "platform/vehicle.h"
#include "state/PrefsManager.h"

namespace ark {

LevelManager* LevelManager::instace = nullptr;

namespace {
constexpr const char* kFreeMode = "free";

/// `stored` - `first` when `stored` lies in first .. first + size - 1; else 0, with an error
/// line naming the stored value and the list's length.
int CheckedIndex(int stored, int first, std::size_t size, const std::string& what) {
  // Callers rule out empty lists first, because the fallback 0 would not be a valid index there.
  // With first 1 and 10 entries, stored 4 gives 3, while 0 or 11 logs an error and gives 0.
  const int count = static_cast<int>(size);
  if (stored >= first && stored < first + count) return stored - first;
  Log::Error("LevelManager: " + what + " " + std::to_string(stored) + " is outside " +
             std::to_string(first) + ".." + std::to_string(first + count - 1) + " (list of " +
             std::to_string(count) + "); using " + std::to_string(first) + " instead");
  return 0;
}

/// Index of the stored level; a store that holds none yet (a fresh install) plays the first.
int StoredLevelIndex(std::size_t levels) {
  // Asking for the key first keeps a fresh install from being reported as an out-of-range level.
  if (!PlayerPrefs::HasKey(PrefsManager::CurrentLevel)) {
    Log::Info("LevelManager: no level chosen yet (CURRENT_LEVEL); playing level 1");
    return 0;
  }
  return CheckedIndex(PrefsManager::GetCurrentLevel(), 1, levels, "stored level (CURRENT_LEVEL)");
}

void PlaceAt(Transform& moved, const Transform& start) {
  moved.SetPosition(start.position());
  moved.SetRotation(start.rotation());
}
}  // namespace

void LevelManager::Awake() {
  instace = this;
}

void LevelManager::OnDestroy() {
  // Only the registered manager clears the pointer, so destroying an older one leaves a newer
  // registration intact.
  if (instace == this) instace = nullptr;
}

void LevelManager::Start() {
  if (Players.empty()) {
    LogError("Players is empty; no vehicle, no level is set up");
    return;
  }
  const int vehicle = CheckedIndex(PrefsManager::GetSelectedPlayerValue(), 0, Players.size(),
                                   "stored vehicle (SELECTEDPlayer)");
  // Must be set before the level is chosen, since PlaceVehicle and BoardHelicopter both work on
  // SelectedPlayer.
  SelectedPlayer = Players[static_cast<std::size_t>(vehicle)];
  // Every mode other than the free one plays a stored level. On false, Start stops before the
  // briefing and activates neither player nor level.
  const bool ready = PrefsManager::GetGameMode() == kFreeMode ? ChooseFreeRoam() : ChooseLevel();
  if (!ready) return;
  ShowBriefing();
  // The player's vehicle takes the controls first, so that a first task which hands the
  // player something else to steer (an animal on foot) has the last word.
  if (GameObject* player = SelectedPlayer.get()) {
    // SelectedPlayer is read afresh here because BoardHelicopter may have replaced the vehicle
    // with the helicopter.
    player->SetActive(true);
    PointCamerasAt(*player);
  }
  // The handle is set at this point: both choosing methods return true only after checking it.
  CurrentLevelProperties->gameObject().SetActive(true);
}

bool LevelManager::ChooseLevel() {
  if (Levels.empty()) {
    LogError("Levels is empty; no challenge level is set up");
    return false;
  }
  const int level = StoredLevelIndex(Levels.size());
  // Zero-based, unlike the stored number: stored level 3 becomes index 2.
  CurrentLevel = level;
  GameObject* object = Levels[static_cast<std::size_t>(level)].get();
  CurrentLevelProperties = object ? object->GetComponent<LevelProperties>() : nullptr;
  // Catches both an unset Levels entry and an object lacking the component.
  if (!CurrentLevelProperties) {
    LogError("Levels entry " + std::to_string(level) +
             " has no LevelProperties; no level is set up");
    return false;
  }
  // Needs CurrentLevelProperties to be set already, as both placement methods read the start pose
  // from it.
  if (CurrentLevelProperties->CurrentLevelType == LevelType::Heli)
    BoardHelicopter();
  else
    PlaceVehicle();
  return true;
}

bool LevelManager::ChooseFreeRoam() {
  CurrentLevelProperties = FreeModeLevelProperties;
  if (!CurrentLevelProperties) {
    LogError("FreeModeLevelProperties is not set; free roam is not set up");
    return false;
  }
  PlaceVehicle();
  return true;
}

void LevelManager::PlaceVehicle() {
  GameObject* vehicle = SelectedPlayer.get();
  if (!vehicle) {
    LogError("the chosen Players entry is not set; nothing is placed");
    return;
  }
  // Without a start position the vehicle keeps its present pose, and its route drawer is still
  // taken over.
  if (const GameObject* start = CurrentLevelProperties->PlayerPosition.get())
    PlaceAt(vehicle->transform(), start->transform());
  if (const VehicleProperties* properties = vehicle->GetComponent<VehicleProperties>())
    mapPath = properties->mapPath;
}

// Returns false without logging, leaving the message to the caller. The camera is moved along only
// when a HUD with a HeliCam is registered; its absence does not count as failure.
bool LevelManager::PlaceHelicopter(const Transform& pad) {
  GameObject* helicopter = Helicoper.get();
  if (!helicopter) return false;
  PlaceAt(helicopter->transform(), pad);
  const UiManagetObjective* hud = UiManagetObjective::instance;
  if (HelicopterCamera* camera = hud ? hud->HeliCam.get() : nullptr)
    PlaceAt(camera->transform(), pad);
  return true;
}

// Used during set-up, so it neither activates the helicopter nor points the cameras; Start does
// both afterwards through SelectedPlayer. With no helicopter, the level falls back to the chosen
// vehicle.
void LevelManager::BoardHelicopter() {
  if (!Helicoper) {
    LogError("Helicoper is not set; the helicopter level keeps the chosen vehicle");
    PlaceVehicle();
    return;
  }
  if (const GameObject* start = CurrentLevelProperties->PlayerPosition.get())
    PlaceHelicopter(start->transform());
  // The vehicle has to be switched off before the next line overwrites the handle to it.
  if (GameObject* vehicle = SelectedPlayer.get()) vehicle->SetActive(false);
  SelectedPlayer = Helicoper;
}

void LevelManager::TakeHelicopter(const Transform& pad) {
  // Placement comes first, so a missing helicopter leaves the vehicle, its controls and
  // SelectedPlayer untouched.
  if (!PlaceHelicopter(pad)) {
    LogError("Helicoper is not set; the player keeps the vehicle");
    return;
  }
  // Unlike BoardHelicopter, this leaves the vehicle object active and only calls DeactiveVehicle
  // on it.
  if (GameObject* vehicle = SelectedPlayer.get())
    if (VehicleProperties* properties = vehicle->GetComponent<VehicleProperties>())
      properties->DeactiveVehicle();
  SelectedPlayer = Helicoper;
  // Start has already run by now, so activation and camera targeting are done here.
  Helicoper->SetActive(true);
  PointCamerasAt(*Helicoper);
}

void LevelManager::ShowBriefing() {
  if (UiManagetObjective* hud = UiManagetObjective::instance) {
    hud->ShowObjective(CurrentLevelProperties->LevelStatment);
    return;
  }
  LogError("no UiManagetObjective is registered; the level briefing is not shown");
}

void LevelManager::PointCamerasAt(GameObject& player) {
  // A player without a CarController gives the vehicle camera an empty target. Camera, minimap and
  // traffic are each optional and updated independently.
  if (CarCamera* camera = carCamera.get()) camera->target = player.GetComponent<CarController>();
  if (MapCanvasController* minimap = canvasController.get()) minimap->SetPlayer(&player);
  if (AIContoller* traffic = AIContoller::manager) traffic->SetPlayer(&player);
}

void LevelManager::Update() {
  if (input().GetKeyDown(Key::P)) TaskCompleted();
}

void LevelManager::TaskCompleted() {
  // The handle is empty after ChooseLevel failed on an entry without LevelProperties, so a
  // completed task is then logged instead of advanced.
  if (LevelProperties* level = CurrentLevelProperties.get()) {
    level->Nextobjective();
    return;
  }
  LogError("no level is being played; the completed task is ignored");
}

ARK_REGISTER_COMPONENT(LevelManager, {
  t.Field("Levels", &LevelManager::Levels);
  t.Field("Players", &LevelManager::Players);
  t.Field("Reward", &LevelManager::Reward);
  t.Field("CurrentLevelProperties", &LevelManager::CurrentLevelProperties);
  t.Field("FreeModeLevelProperties", &LevelManager::FreeModeLevelProperties);
  t.Field("mapPath", &LevelManager::mapPath);
  t.Field("SelectedPlayer", &LevelManager::SelectedPlayer);
  t.Field("Line", &LevelManager::Line);
  t.Field("aIContoller", &LevelManager::aIContoller);
  t.Field("carCamera", &LevelManager::carCamera);
  t.Field("canvasController", &LevelManager::canvasController);
  t.Field("CurrentLevel", &LevelManager::CurrentLevel);
  t.Field("coinsCounter", &LevelManager::coinsCounter);
  t.Field("AnimalList", &LevelManager::AnimalList);
  t.Field("AnimalRigidbody", &LevelManager::AnimalRigidbody);
  t.Field("Helicoper", &LevelManager::Helicoper);
  t.Op("TaskCompleted", &LevelManager::TaskCompleted);
})

}  // namespace ark
