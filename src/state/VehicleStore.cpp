/*
 * Points a world's vehicle hooks at PrefsManager, so loading and storing go through the same
 * preference functions.
 */
#include "state/VehicleStore.h"

#include "platform/vehicle.h"
#include "state/PrefsManager.h"

namespace ark {

void VehicleStore::Install(World& world) {
  VehicleHooks& hooks = VehicleHooks::Of(world);
  hooks.loadFuel = PrefsManager::GetFuel;
  hooks.storeFuel = PrefsManager::SetFuel;
  hooks.loadScheme = PrefsManager::GetControlls;
  hooks.storeScheme = PrefsManager::SetControlls;
}

}  // namespace ark
