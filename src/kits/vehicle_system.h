#pragma once
// Steps the wheels of every vehicle of a world once per fixed step, whether its controller is
// enabled or not, so that a disabled vehicle still stands on its wheels.

#include <memory>
#include <vector>

#include "engine/physics/physics_world.h"
#include "kits/vehicle_rig.h"
#include "platform/vehicle.h"
#include "platform/world_system.h"

namespace ark {

class World;

class VehicleSystem final : public WorldSystem {
 public:
  explicit VehicleSystem(BulletPhysics& physics) : physics_(physics) {}
  /// The vehicle system of `world`, installed (after the physics) on first use.
  static VehicleSystem& Of(World& world);

  /// The game's storage and reports for this world's vehicles.
  VehicleHooks& hooks() { return hooks_; }

  /// The rig takes part until its owner lets it go.
  void Add(std::weak_ptr<VehicleRig> rig) { rigs_.push_back(std::move(rig)); }
  void FixedStep(float dt) override;

 private:
  BulletPhysics& physics_;
  VehicleHooks hooks_;
  std::vector<std::weak_ptr<VehicleRig>> rigs_;
};

}  // namespace ark
