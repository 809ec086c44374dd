/*
 * Moves a cage between the world and a helicopter when a "Player" object with a HeliTrigger
 * enters. The pick-up stores the cage in the helicopter's `cageObject` and a drop reads that
 * handle to hide the carried cage, so the two points share state only through the HeliTrigger. A
 * finished pick-up or drop raises the checkpoint's event and deactivates this object, which keeps
 * it to one use.
 */
#include "level/PickAnimal.h"

#include <string>

#include "level/Checkpoint.h"
#include "level/HeliTrigger.h"
#include "platform/game_object.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/transform.h"

namespace ark {

void PickAnimal::OnTriggerEnter(Collider& other) {
  GameObject& entering = other.gameObject();
  if (!entering.CompareTag("Player")) return;
  HeliTrigger* heli = entering.GetComponent<HeliTrigger>();
  if (!heli) {
    LogError("'" + entering.name() + "' has no HeliTrigger next to its collider; ignored");
    return;
  }
  GameObject* cage = Cage.get();
  if (!cage) {
    LogError("Cage is not set; the helicopter is ignored");
    return;
  }
  if (isDrop)
    Drop(*heli, *cage);
  else
    PickUp(*heli, *cage);
}

void PickAnimal::Drop(HeliTrigger& heli, GameObject& cage) {
  cage.SetActive(true);
  // A helicopter without a cage is only logged; the checkpoint still completes and the point still
  // switches off.
  if (GameObject* carried = heli.cageObject.get())
    carried->SetActive(false);
  else
    LogError("the helicopter carries no cage; only the standing cage is shown");
  CompleteCheckpoint();
  gameObject().SetActive(false);
}

void PickAnimal::PickUp(HeliTrigger& heli, GameObject& cage) {
  const GameObject* carrying = heli.CagePosition.get();
  // Checked before anything moves, so a refused pick-up leaves the point active for another entry.
  if (!carrying) {
    LogError("the helicopter's HeliTrigger has no CagePosition; the cage is not lifted");
    return;
  }
  cage.transform().SetParent(&heli.transform());
  if (Transform* animal = cage.transform().GetChild(0))
    animal->gameObject().SetActive(true);
  else
    LogError("Cage '" + cage.name() + "' has no first child to show");
  CompleteCheckpoint();
  // Local values are copied, so they match when `CagePosition` is a direct child of the
  // HeliTrigger's object, as the cage now is.
  cage.transform().SetLocalPosition(carrying->transform().localPosition());
  cage.transform().SetLocalRotation(carrying->transform().localRotation());
  heli.cageObject = cage;
  gameObject().SetActive(false);
}

void PickAnimal::CompleteCheckpoint() const {
  if (const Checkpoint* target = checkpoint.get())
    target->CheckpointActivated.Raise();
  else
    LogError("checkpoint is not set; the checkpoint chain does not move on");
}

ARK_REGISTER_COMPONENT(PickAnimal, {
  t.Field("Cage", &PickAnimal::Cage);
  t.Field("checkpoint", &PickAnimal::checkpoint);
  t.Field("isDrop", &PickAnimal::isDrop);
})

}  // namespace ark
