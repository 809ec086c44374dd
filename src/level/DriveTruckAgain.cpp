/*
 * Hands the parked vehicle back to the player, first on Start and then on each later enable. Both
 * paths run HandBack, which switches the HUD to driving controls and then activates the vehicle
 * that LevelManager currently holds as SelectedPlayer. The two steps are independent, so a missing
 * HUD is logged and the vehicle is still activated.
 */
#include "level/DriveTruckAgain.h"

#include <string>

#include "level/LevelManager.h"
#include "level/UiManagetObjective.h"
#include "level/VehicleProperties.h"
#include "platform/game_object.h"
#include "platform/registry.h"

namespace ark {

namespace {
VehicleProperties* SelectedVehicle(const DriveTruckAgain& objective) {
  const LevelManager* level = LevelManager::instace;
  GameObject* player = level ? level->SelectedPlayer.get() : nullptr;
  if (VehicleProperties* vehicle = player ? player->GetComponent<VehicleProperties>() : nullptr)
    return vehicle;
  // Reached only when the lookup failed; the chain below names the first missing link.
  const std::string outcome = "; no vehicle is handed back";
  if (!level)
    objective.LogError("no LevelManager is registered" + outcome);
  else if (!player)
    objective.LogError("LevelManager has no SelectedPlayer" + outcome);
  else
    objective.LogError("SelectedPlayer '" + player->name() + "' has no VehicleProperties" +
                       outcome);
  return nullptr;
}
}  // namespace

void DriveTruckAgain::Start() {
  started_ = true;
  HandBack();
}

void DriveTruckAgain::OnEnable() {
  // An enable before Start does nothing, which keeps the first hand-back from running twice.
  if (started_) HandBack();
}

void DriveTruckAgain::HandBack() {
  if (UiManagetObjective* hud = UiManagetObjective::instance)
    hud->ChangeControlToDrive();
  else
    LogError("no UiManagetObjective is registered; the driving controls stay as they are");
  if (VehicleProperties* vehicle = SelectedVehicle(*this)) vehicle->ActiveVehicle();
}

ARK_REGISTER_COMPONENT(DriveTruckAgain, {})

}  // namespace ark
