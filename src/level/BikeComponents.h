#pragma once

#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/traffic.h"

namespace ark {

class BikeControl;
class Rigidbody;

/// Throws a traffic motorbike's rider off as a ragdoll once `driving` is cleared, with a death
/// cry while the bike was ridden, and removes the rider 10 s later. A bike switched on again
/// (back from the traffic pool) is ridden again: a new rider from `riderTemplate` takes the seat
/// of the one thrown off, and `driving` and the driver's status are as they were at first.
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
  /// The template of the rider model: a new rider is made from it for a bike that comes back
  /// into traffic without one.
  std::string riderTemplate;

  void OnEnable() override;
  void Start() override;
  void Update() override;
  void deadRider();
  void PlayerRagDoll();
  /// Clears `driving`: the scene event of a hard hit on the bike.
  void ThrowOff() { driving = false; }

 private:
  void LetDriverGo(GameObject& rider);
  void TakeSeat();
  void Remount();

  // The rider's seat as the bike first came: where it sits, and what the throw pushes.
  bool seated_ = false;
  Handle<GameObject> seat_;  // the rider's parent
  Vec3 seat_position_{0, 0, 0};
  Quat seat_rotation_{1, 0, 0, 0};
  bool pushes_rider_ = false;  // `forcePoint` is the rider's own body
  VehicleStatus status_ = VehicleStatus::AI;
};

}  // namespace ark
