/*
 * Enables the referenced animator when an object tagged "Player" enters. A repeated entry only
 * sets the same flag again, and a missing animator is logged on each such entry.
 */
#include "level/ParkingTrigger.h"

#include "platform/animation.h"
#include "platform/game_object.h"
#include "platform/physics.h"
#include "platform/registry.h"

namespace ark {

namespace {
constexpr const char* kVehicleTag = "Player";
}

void ParkingTrigger::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag(kVehicleTag)) return;
  if (Animator* marker = animator.get()) {
    marker->SetEnabled(true);
    return;
  }
  LogError("animator is not set; the parking marker does not start");
}

ARK_REGISTER_COMPONENT(ParkingTrigger, { t.Field("animator", &ParkingTrigger::animator); })

}  // namespace ark
