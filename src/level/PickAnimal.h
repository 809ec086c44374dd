#pragma once

#include "platform/component.h"
#include "platform/handle.h"

namespace ark {

class Checkpoint;
class Collider;
class GameObject;
class HeliTrigger;

/// A helicopter's cage pick-up point or drop point, working once: it hands the cage to the
/// helicopter or sets it down, and completes its checkpoint of the chain.
class PickAnimal : public Component {
 public:
  Handle<GameObject> Cage;  ///< pick-up: the cage lifted; drop: the cage shown standing here
  Handle<Checkpoint> checkpoint;
  bool isDrop = false;

  void OnTriggerEnter(Collider& other) override;

 private:
  void Drop(HeliTrigger& heli, GameObject& cage);
  void PickUp(HeliTrigger& heli, GameObject& cage);
  void CompleteCheckpoint() const;
};

}  // namespace ark
