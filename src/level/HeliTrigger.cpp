/*
 * Asks the HUD for flight controls each time the component is enabled, passing its own transform;
 * without a registered HUD it only logs an error.
 */
#include "level/HeliTrigger.h"

#include "level/UiManagetObjective.h"
#include "platform/game_object.h"
#include "platform/registry.h"

namespace ark {

void HeliTrigger::OnEnable() {
  if (UiManagetObjective* hud = UiManagetObjective::instance) {
    hud->ChangeControlToHeli(transform());
    return;
  }
  LogError("no UiManagetObjective is registered; the flight controls are not switched on");
}

ARK_REGISTER_COMPONENT(HeliTrigger, {
  t.Field("CagePosition", &HeliTrigger::CagePosition);
  t.Field("cageObject", &HeliTrigger::cageObject);
})

}  // namespace ark
