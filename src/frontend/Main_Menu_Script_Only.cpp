/*
 * Switches the global audio pause off when the component starts, whatever its state was.
 */
#include "frontend/Main_Menu_Script_Only.h"

#include "platform/audio.h"
#include "platform/registry.h"

namespace ark {

void Main_Menu_Script_Only::Start() {
  AudioListener::SetPause(false);
}

ARK_REGISTER_COMPONENT(Main_Menu_Script_Only, {})

}  // namespace ark
