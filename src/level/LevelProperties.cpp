/*
 * Steps a level through its list of objectives and keeps its place in currentobjective, which the
 * other methods read. Nextobjective moves that index on and then takes one of three paths: the
 * complete screen when the list is used up, a random drop-off point when a bus is driven in free
 * roam, or the next objective through StartObjective. Old objectives and drop-off points are
 * switched off before a new one comes on. Missing objects are logged, and the step that needed
 * them is skipped.
 */
#include "level/LevelProperties.h"

#include <string>
#include <utility>

#include "level/DrawMapPath.h"
#include "level/LevelManager.h"
#include "level/ObjectiveStatment.h"
#include "level/UiManagetObjective.h"
#include "level/VehicleProperties.h"
#include "platform/game_object.h"
#include "platform/random.h"
#include "platform/registry.h"
#include "platform/transform.h"
#include "state/PrefsManager.h"
#include "state/Wallet.h"

namespace ark {

namespace {
// Credited on each move to a further objective in free roam; drop-off legs and the end of the list
// return before the payment.
constexpr int kFreeRoamTaskCoins = 500;
// After a stage's complete screen opens, its first objective comes on this much later.
constexpr float kStageObjectiveDelay = 1;

// Handles that resolve to nothing are skipped, so gaps in a list do no harm here.
void SwitchAllOff(const std::vector<Handle<GameObject>>& objects) {
  for (const auto& object : objects)
    if (GameObject* o = object.get()) o->SetActive(false);
}

void ShowCompleteScreen(const LevelProperties& level) {
  if (UiManagetObjective* hud = UiManagetObjective::instance) {
    hud->ShowComplete();
    return;
  }
  level.LogError("no UiManagetObjective is registered; the complete screen is not shown");
}
}  // namespace

// The shuffle has to come first, because currentobjective then picks from the new order. The index
// itself is not reset here.
void LevelProperties::OnEnable() {
  if (freemode) reshuffle(LevelObjective);
  ActiveCheckpoint();
}

void LevelProperties::Nextobjective() {
  ++currentobjective;
  const int count = static_cast<int>(LevelObjective.size());
  // With 3 objectives, finishing index 2 makes the index 3: the complete screen opens and
  // CheckComplete turns true. This test precedes the bus test, so the end of the list wins even
  // with a bus.
  if (currentobjective >= count) {
    ShowCompleteScreen(*this);
    return;
  }
  if (freemode && BusIsChosen()) {
    // A drop-off leg uses up no objective, so the increment is taken back: index 1 became 2 and
    // returns to 1.
    --currentobjective;
    NextDropPosition();
    return;
  }
  // Both lists are cleared because a drop-off point may still be on from an earlier bus leg.
  SwitchAllOff(DropPosition);
  SwitchAllOff(LevelObjective);
  StartObjective();
  if (freemode) Wallet::Credit(kFreeRoamTaskCoins);
}

void LevelProperties::ActiveCheckpoint() {
  const int count = static_cast<int>(LevelObjective.size());
  // The range is tested before the cast, as a negative index would turn into a huge unsigned one.
  // A delayed call uses the index as it stands when it runs, not when it was scheduled.
  GameObject* objective = currentobjective >= 0 && currentobjective < count
                              ? LevelObjective[static_cast<std::size_t>(currentobjective)].get()
                              : nullptr;
  if (!objective) {
    LogError("LevelObjective has no object at currentobjective " +
             std::to_string(currentobjective) + " of " + std::to_string(count) +
             "; no objective is switched on");
    return;
  }
  objective->SetActive(true);
}

// An empty list counts as complete at index 0.
bool LevelProperties::CheckComplete() const {
  return currentobjective >= static_cast<int>(LevelObjective.size());
}

// Each position swaps with itself or a later one. For 3 objects, i = 0 draws from 0 to 2, i = 1
// from 1 to 2, and i = 2 can only draw itself. This relies on Range leaving out its upper bound.
void LevelProperties::reshuffle(std::vector<Handle<GameObject>>& objects) {
  const int count = static_cast<int>(objects.size());
  for (int i = 0; i < count; ++i) {
    const int r = random().Range(i, count);
    std::swap(objects[static_cast<std::size_t>(i)], objects[static_cast<std::size_t>(r)]);
  }
}

// Any missing link in the chain answers false, and free roam then advances through its ordinary
// objectives.
bool LevelProperties::BusIsChosen() const {
  const LevelManager* manager = LevelManager::instace;
  const GameObject* player = manager ? manager->SelectedPlayer.get() : nullptr;
  const VehicleProperties* vehicle = player ? player->GetComponent<VehicleProperties>() : nullptr;
  return vehicle && vehicle->isPessangerinBus;
}

// Indexes without a check of its own; Nextobjective has already ruled out an index past the end.
void LevelProperties::StartObjective() {
  GameObject* objective = LevelObjective[static_cast<std::size_t>(currentobjective)].get();
  const ObjectiveStatment* statement =
      objective ? objective->GetComponent<ObjectiveStatment>() : nullptr;
  if (!statement) {
    LogInfo("objective " + std::to_string(currentobjective) +
            " has no ObjectiveStatment; it is not switched on and the level waits");
    return;
  }
  if (!statement->IsShowCompleteLevel) {
    ActiveCheckpoint();
    return;
  }
  ShowCompleteScreen(*this);
  // Scheduled by name, so the string must match the operation registered at the end of the file.
  Invoke("ActiveCheckpoint", kStageObjectiveDelay);
}

void LevelProperties::NextDropPosition() {
  SwitchAllOff(DropPosition);
  SwitchAllOff(LevelObjective);
  if (DropPosition.empty()) {
    LogError("DropPosition is empty; the bus gets no drop-off point");
    return;
  }
  // The same point may be drawn twice running; it was switched off above, so it still comes on
  // afresh.
  const int pick = random().Range(0, static_cast<int>(DropPosition.size()));
  GameObject* drop = DropPosition[static_cast<std::size_t>(pick)].get();
  if (!drop) {
    LogError("DropPosition " + std::to_string(pick) +
             " is not set; the bus gets no drop-off point");
    return;
  }
  drop->SetActive(true);
  PointRouteAt(*drop);
}

// Runs after the point is on, so a missing marker or route drawer costs only the minimap route,
// not the drop-off.
void LevelProperties::PointRouteAt(GameObject& drop) {
  Transform* holder = drop.transform().childCount() > 0 ? drop.transform().GetChild(0) : nullptr;
  Transform* marker = holder && holder->childCount() > 0 ? holder->GetChild(0) : nullptr;
  DrawMapPath* route = LevelManager::instace ? LevelManager::instace->mapPath.get() : nullptr;
  if (!marker || !route) {
    LogError("drop-off point '" + drop.name() +
             (marker ? "' is on, but no route drawer is set on the LevelManager"
                     : "' has no first child of its first child") +
             "; the minimap route is not moved");
    return;
  }
  route->Target = Handle<GameObject>(&marker->gameObject());
}

// The enum labels stand in the order of the LevelType values 0, 1 and 2.
ARK_REGISTER_COMPONENT(LevelProperties, {
  t.Enum("CurrentLevelType", &LevelProperties::CurrentLevelType, {"Drive", "Heli", "ThirdPerson"});
  t.Field("PlayerPosition", &LevelProperties::PlayerPosition);
  t.Field("LevelObjective", &LevelProperties::LevelObjective);
  t.Field("DropPosition", &LevelProperties::DropPosition);
  t.Field("LevelStatment", &LevelProperties::LevelStatment);
  t.Field("Time", &LevelProperties::Time);
  t.Field("currentobjective", &LevelProperties::currentobjective);
  t.Field("freemode", &LevelProperties::freemode);
  t.Op("Nextobjective", &LevelProperties::Nextobjective);
  t.Op("ActiveCheckpoint", &LevelProperties::ActiveCheckpoint);
})

}  // namespace ark
