#pragma once
// The wheels of one CarController on Bullet's raycast vehicle. The controller writes the
// commands; the vehicle system steps every rig once per fixed step, after the physics step.

#include <btBulletDynamicsCommon.h>

#include <memory>

#include "engine/physics/physics_world.h"
#include "platform/math.h"

namespace ark {

class CarController;

inline constexpr int kWheelCount = 4;  // front left, front right, rear left, rear right

/// Wheel rays that skip the chassis itself and trigger volumes.
class ChassisRaycaster final : public btVehicleRaycaster {
 public:
  ChassisRaycaster(btDynamicsWorld& world, const btCollisionObject& chassis)
      : world_(world), chassis_(chassis) {}
  void* castRay(const btVector3& from, const btVector3& to,
                btVehicleRaycasterResult& result) override;

 private:
  btDynamicsWorld& world_;
  const btCollisionObject& chassis_;
};

struct VehicleRig {
  explicit VehicleRig(CarController& owner) : owner(owner) {}

  /// Binds to the controller's current body and applies the commands; does nothing while the
  /// body is missing or kinematic.
  void Step(BulletPhysics& physics, float dt);

  CarController& owner;
  // Commands for the next step.
  float steer = 0;                // radians, + turns right
  float drive[kWheelCount] = {};  // newtons, + forward
  float brake[kWheelCount] = {};  // newtons
  // Results of the last step.
  bool recorded = false;
  float load[kWheelCount] = {};  // suspension force [N]
  Vec3 wheelPosition[kWheelCount] = {};
  Quat wheelRotation[kWheelCount] = {};

 private:
  btRigidBody* ChassisBody(BulletPhysics& physics) const;
  void Build(BulletPhysics& physics, btRigidBody& chassis);
  void ClearContact(btWheelInfo& wheel);
  void Tune();
  void ApplyCommands(float dt);
  void ApplyAntiRoll(float dt);
  void Record();

  btRigidBody* chassis_ = nullptr;
  std::unique_ptr<ChassisRaycaster> raycaster_;
  std::unique_ptr<btRaycastVehicle> vehicle_;
};

}  // namespace ark
