#include "level/WorldSwitch.h"

#include "platform/game_object.h"
#include "platform/navigation.h"
#include "platform/registry.h"

namespace ark {

void WorldSwitch::OnEnable() {
  for (const Handle<GameObject>& other : Others)
    if (GameObject* world = other.get()) world->SetActive(false);
  if (GameObject* live = World.get()) {
    live->SetActive(true);
  } else {
    LogError("World is empty; the level is played without a world around it");
  }
  // The level is set up after the scene has loaded, when the navigation mesh has already been
  // built from the worlds as they were: build it again from the live one.
  Navigation& navigation = Navigation::Get(world());
  if (navigation.built()) navigation.Build();
}

ARK_REGISTER_COMPONENT(WorldSwitch, {
  t.Field("World", &WorldSwitch::World);
  t.Field("Others", &WorldSwitch::Others);
})

}  // namespace ark
