/*
 * Passes each contact on to the subscribers, keeping no state itself.
 */
#include "level/Checkpoint.h"

#include "platform/registry.h"

namespace ark {

void Checkpoint::OnTriggerEnter(Collider& /*other*/) {
  CheckpointActivated.Raise();
}

ARK_REGISTER_COMPONENT(Checkpoint, {})

}  // namespace ark
