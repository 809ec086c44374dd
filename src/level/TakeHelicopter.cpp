/*
 * Passes the pad's transform to the LevelManager once, in `Start`, so the manager must be
 * registered by then; a failed attempt is logged and not repeated.
 */
#include "level/TakeHelicopter.h"

#include "level/LevelManager.h"
#include "platform/game_object.h"
#include "platform/registry.h"

namespace ark {

void TakeHelicopter::Start() {
  LevelManager* level = LevelManager::instace;
  const GameObject* pad = Pad.get();
  if (!level || !pad) {
    LogError(level ? "Pad is not set; the player keeps the vehicle"
                   : "no LevelManager is registered; the player keeps the vehicle");
    return;
  }
  level->TakeHelicopter(pad->transform());
}

ARK_REGISTER_COMPONENT(TakeHelicopter, { t.Field("Pad", &TakeHelicopter::Pad); })

}  // namespace ark
