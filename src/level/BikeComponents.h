#pragma once

#include <vector>

#include "platform/audio.h"
#include "platform/component.h"

namespace ark {

class AIVehicle;
class BikeControl;
class Rigidbody;

/// Throws a traffic motorbike's rider off as a ragdoll once `driving` is cleared, with a death
/// cry while the bike was ridden, and removes the rider 10 s later.
class BikeComponents : public Component {
 public:
  /// Camera presets of the bike; kept for the scene, not read.
  struct CameraViewSetting {
    std::vector<Handle<GameObject>> cameraViews;
    float distance = 5;
    float height = 1;
    float Angle = 20;
  };

  Handle<GameObject> handleTrigger;
  Handle<GameObject> sitPoint;
  Handle<GameObject> driver;
  std::vector<AudioClip> deathSoundClips;
  bool driving = true;
  Handle<Rigidbody> forcePoint;
  CameraViewSetting cameraViewSetting;
  Handle<BikeControl> bikeControl;
  Handle<AIVehicle> aiVechicle;
  bool isRiderKill = false;
  Handle<GameObject> player;

  void Start() override;
  void Update() override;
  void deadRider();
  void PlayerRagDoll();
  /// Clears `driving`: the scene event of a hard hit on the bike.
  void ThrowOff() { driving = false; }

 private:
  void LetDriverGo(GameObject& rider);
};

}  // namespace ark
