#include "level/GuidanceMarker.h"

#include <cmath>
#include <string>

#include "level/Checkpoint.h"
#include "level/LevelManager.h"
#include "level/LevelProperties.h"
#include "level/ParkAnimal.h"
#include "level/ParkVehicle.h"
#include "platform/game_object.h"
#include "platform/minimap.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "platform/time.h"
#include "platform/transform.h"

namespace ark {

namespace {

GameObject* CurrentObjective() {
  const LevelManager* manager = LevelManager::instace;
  const LevelProperties* level = manager ? manager->CurrentLevelProperties.get() : nullptr;
  if (!level || level->currentobjective < 0 ||
      level->currentobjective >= static_cast<int>(level->LevelObjective.size()))
    return nullptr;
  GameObject* objective =
      level->LevelObjective[static_cast<std::size_t>(level->currentobjective)].get();
  return objective && objective->activeInHierarchy() ? objective : nullptr;
}

// A goal whose trigger volume is switched off has been reached (a parked vehicle waits for its
// door): nothing is left to point at there.
bool Armed(const GameObject& goal) {
  const Collider* volume = goal.GetComponent<Collider>();
  return !volume || volume->enabled();
}

// Goals switched on within the objective; the objective itself may be switching on just now.
template <typename T>
GameObject* FirstActive(const GameObject& objective) {
  for (T* goal : objective.GetComponentsInChildren<T>(true))
    if (goal->enabled() && goal->gameObject().activeSelf() && Armed(goal->gameObject()))
      return &goal->gameObject();
  return nullptr;
}

const GameObject* Steered() {
  const LevelManager* manager = LevelManager::instace;
  const MapCanvasController* minimap = manager ? manager->canvasController.get() : nullptr;
  if (const GameObject* player = minimap ? minimap->player.get() : nullptr) return player;
  return manager ? manager->SelectedPlayer.get() : nullptr;
}

}  // namespace

// A parking place comes first (its task also holds the animal's bay on the truck), then the
// bay or pen an animal walks into, then the checkpoint a flight task has switched on.
GameObject* GuidanceMarker::TargetIn(const GameObject& objective) {
  if (GameObject* spot = FirstActive<ParkVehicle>(objective)) return spot;
  if (GameObject* pen = FirstActive<ParkAnimal>(objective)) return pen;
  return FirstActive<Checkpoint>(objective);
}

GameObject* GuidanceMarker::CurrentTarget() {
  const GameObject* objective = CurrentObjective();
  return objective ? TargetIn(*objective) : nullptr;
}

void GuidanceMarker::LateUpdate() {
  Show(CurrentTarget());
}

void GuidanceMarker::Show(GameObject* target) {
  if (GameObject* shown = visual.get(); shown && shown->activeSelf() != (target != nullptr))
    shown->SetActive(target != nullptr);
  Text* label = distanceLabel.get();
  if (!target) {
    if (label) label->text.clear();
    return;
  }
  const float now = static_cast<float>(time().unscaledTime());
  const Vec3 over = target->transform().position();
  transform().SetPosition(over + kVecUp * (hover + bob * std::sin(now * bobSpeed)));
  transform().SetEulerAngles({0, std::fmod(now * spin, 360.0f), 0});
  const GameObject* steered = Steered();
  if (!label) return;
  label->text = steered ? std::to_string(static_cast<int>(
                              std::lround(glm::distance(steered->transform().position(), over)))) +
                              " m"
                        : "";
}

ARK_REGISTER_COMPONENT(GuidanceMarker, {
  t.Field("visual", &GuidanceMarker::visual);
  t.Field("distanceLabel", &GuidanceMarker::distanceLabel);
  t.Field("hover", &GuidanceMarker::hover);
  t.Field("bob", &GuidanceMarker::bob);
  t.Field("bobSpeed", &GuidanceMarker::bobSpeed);
  t.Field("spin", &GuidanceMarker::spin);
})

}  // namespace ark
