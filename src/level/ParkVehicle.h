#pragma once

#include <string>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/time.h"

namespace ark {

class Animator;
class Collider;
class GameObject;
class Rigidbody;
class VehicleProperties;

/// A parking volume: snaps an arriving player vehicle into the parking pose, parks it, opens its
/// door and then finishes the objective. It parks once each time it is switched on: its box
/// collider stays off until then (a bus stop that comes up again is a fresh parking place).
class ParkVehicle : public Component {
 public:
  Handle<GameObject> ObjectToHide;     ///< the parking marker, hidden once parked
  Handle<GameObject> VehiclePosition;  ///< its world pose is the parking pose
  Handle<Animator> DoorAnimator;       ///< the parked vehicle's door
  Handle<Rigidbody> rb;                ///< the parked vehicle's body
  Handle<VehicleProperties> vehicleProperties;
  std::string playerTag = "Player";

  /// Arms the volume: its box collider on and the marker shown.
  void OnEnable() override;
  void OnTriggerEnter(Collider& other) override;

  /// Controls hidden and camera turned at once, door open 0.5 s later, objective done and
  /// controls back 2 s after that (game time).
  Task DoorAnimatorHandler();

 private:
  /// Switches the volume's box collider off, so it parks once, and hides the marker.
  void Disarm();
  void SetArmed(bool armed);
};

}  // namespace ark
