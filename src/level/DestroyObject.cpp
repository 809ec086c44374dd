/*
 * Schedules the removal once, at start, so a later change to `time_` comes too late.
 */
#include "level/DestroyObject.h"

#include "platform/game_object.h"
#include "platform/registry.h"
#include "platform/world.h"

namespace ark {

void DestroyObject::Start() {
  world().Destroy(gameObject(), time_);
}

ARK_REGISTER_COMPONENT(DestroyObject, { t.Field("time_", &DestroyObject::time_); })

}  // namespace ark
