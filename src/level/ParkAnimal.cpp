/*
 * Takes over an animal the player has steered into the volume and advances the level.
 * OnTriggerEnter finds everything the handover needs before HandOver changes anything, so a
 * refused animal stays steerable and the volume stays on.
 */
#include "level/ParkAnimal.h"

#include <string>

#include "level/LevelManager.h"
#include "level/ThirdPersonTrigger.h"
#include "level/UiManagetObjective.h"
#include "platform/game_object.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/transform.h"

namespace ark {

void ParkAnimal::OnTriggerEnter(Collider& other) {
  GameObject& animal = other.gameObject();
  if (!animal.CompareTag("TpsPlayer")) return;
  ThirdPersonTrigger* steered = animal.GetComponent<ThirdPersonTrigger>();
  if (!steered) {
    LogError("the entering animal '" + animal.name() +
             "' has no ThirdPersonTrigger; it is not taken");
    return;
  }
  LevelManager* level = LevelManager::instace;
  if (!level) {
    LogError("no LevelManager is registered; the animal is not taken");
    return;
  }
  GameObject* vehicle = MakeChild ? StowingVehicle(*level) : nullptr;
  // Only a loading bay needs a vehicle; for a destination, null is the normal value and tells
  // HandOver to leave the animal.
  if (MakeChild && !vehicle) return;

  HandOver(animal, *steered, vehicle, *level);
}

void ParkAnimal::HandOver(GameObject& animal, ThirdPersonTrigger& steered, GameObject* vehicle,
                          LevelManager& level) {
  // Steering ends and the volume goes off before the level advances, so the same volume cannot
  // complete a second task.
  steered.DeactiveAnimal();
  gameObject().SetActive(false);  // each volume takes one animal
  if (vehicle)
    Stow(animal, *vehicle, level);
  else
    Leave(animal);
  level.TaskCompleted();
  if (UiManagetObjective* hud = UiManagetObjective::instance)
    hud->ShowGamePlay();
  else
    LogError("no UiManagetObjective is registered; the gameplay controls stay as they are");
}

// Checks the child here so that Stow can use GetChild(0) without a test.
GameObject* ParkAnimal::StowingVehicle(const LevelManager& level) const {
  const std::string outcome = "; the animal is not taken";
  if (transform().childCount() == 0) {
    LogError("the loading bay has no first child to mark the stowing pose" + outcome);
    return nullptr;
  }
  GameObject* vehicle = level.SelectedPlayer.get();
  if (!vehicle) LogError("LevelManager has no SelectedPlayer" + outcome);
  return vehicle;
}

void ParkAnimal::Stow(GameObject& animal, GameObject& vehicle, LevelManager& level) const {
  level.AnimalList.push_back(animal);
  Transform& pose = *transform().GetChild(0);
  // The parent is set before the pose, so the animal ends at the marker's world pose whatever
  // reparenting did to it.
  animal.transform().SetParent(&vehicle.transform());
  animal.transform().SetPositionAndRotation(pose.position(), pose.rotation());
}

// Hangs the animal two levels above the volume, off the vehicle if it was stowed there. With no
// parent or grandparent, it gets a null parent.
void ParkAnimal::Leave(GameObject& animal) const {
  Transform* parent = transform().parent();
  animal.transform().SetParent(parent ? parent->parent() : nullptr);
}

ARK_REGISTER_COMPONENT(ParkAnimal, { t.Field("MakeChild", &ParkAnimal::MakeChild); })

}  // namespace ark
