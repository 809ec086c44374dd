/*
 * Opens the menu in two ways: by name through a loading screen at start, or directly by index on
 * request.
 */
#include "frontend/SceneSwitch_TX.h"

#include "platform/loading_screen.h"
#include "platform/registry.h"
#include "platform/scenes.h"
#include "platform/world.h"

namespace ark {

namespace {
// Has to match the menu scene's position in the build's scene order.
constexpr int kMenuBuildIndex = 1;
}

void SceneSwitch_TX::Start() {
  if (SceneLoader* loader = world().FindObjectOfType<SceneLoader>())
    loader->LoadLevel("MenuScene");
  else
    LogError("no loading screen is in the scene; the menu is not opened");
}

void SceneSwitch_TX::Switch() {
  scenes().LoadScene(kMenuBuildIndex);
}

ARK_REGISTER_COMPONENT(SceneSwitch_TX, { t.Op("Switch", &SceneSwitch_TX::Switch); })

}  // namespace ark
