#pragma once

#include <string>

#include "platform/component.h"
#include "platform/handle.h"

namespace ark {

class Animator;
class Collider;
class DrawMapPath;
class GameObject;
class Rigidbody;

/// A player vehicle's level-play side: asks for driving controls when switched on, parks and
/// returns to the player, and fails the level in a fail zone.
class VehicleProperties : public Component {
 public:
  Handle<Animator> AnimatedDoor;  ///< bool "DoorOpen"
  Handle<GameObject> Pessanger;
  Handle<DrawMapPath> mapPath;
  Handle<Rigidbody> ChassieRigidBody;  ///< found on enable: own object first, then depth-first
  bool isPessangerinBus = false;
  Handle<GameObject> AllAudio;  ///< the "All Audio Sources" child, looked up 1 s after start
  std::string playerTag = "Fail";

  void OnEnable() override;
  void Start() override;
  void OnTriggerEnter(Collider& other) override;

  /// Parks: body frozen, CarController off, sounds off.
  void DeactiveVehicle();
  /// Back to the player: body dynamic, CarController on, door closed, sounds on.
  void ActiveVehicle();
};

}  // namespace ark
