/*
 * Gives each world one vehicle system, created on first request, and advances the rigs registered
 * with it on each fixed step.
 */
#include "kits/vehicle_system.h"

#include "platform/world.h"

namespace ark {

VehicleSystem& VehicleSystem::Of(World& world) {
  if (auto* system = world.GetSystem<VehicleSystem>()) return *system;
  BulletPhysics& physics = BulletPhysics::Of(world);
  return static_cast<VehicleSystem&>(world.AddSystem(std::make_unique<VehicleSystem>(physics)));
}

VehicleHooks& VehicleHooks::Of(World& world) {
  return VehicleSystem::Of(world).hooks();
}

void VehicleSystem::FixedStep(float dt) {
  // The list holds only weak references, so entries whose rig is gone are dropped here before
  // stepping.
  std::erase_if(rigs_, [](const std::weak_ptr<VehicleRig>& rig) { return rig.expired(); });
  for (const auto& weak : rigs_)
    if (auto rig = weak.lock()) rig->Step(physics_, dt);
}

}  // namespace ark
