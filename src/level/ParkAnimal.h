#pragma once

#include "platform/component.h"

namespace ark {

class Collider;
class GameObject;
class LevelManager;
class ThirdPersonTrigger;

/// A volume where a steered animal is handed over, once: a loading bay stows it in the player's
/// vehicle at the pose of the volume's first child; a destination leaves it in the pen.
class ParkAnimal : public Component {
 public:
  bool MakeChild = false;  ///< true: loading bay; false: destination

  void OnTriggerEnter(Collider& other) override;

 private:
  /// Freezes the animal, switches the volume off, stows or leaves the animal, then advances.
  void HandOver(GameObject& animal, ThirdPersonTrigger& steered, GameObject* vehicle,
                LevelManager& level);
  /// The vehicle the animal is stowed in; nullptr (and an error line) when the bay cannot stow.
  GameObject* StowingVehicle(const LevelManager& level) const;
  void Stow(GameObject& animal, GameObject& vehicle, LevelManager& level) const;
  void Leave(GameObject& animal) const;
};

}  // namespace ark
