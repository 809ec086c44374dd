/*
 * Starts an asynchronous scene load and opens a panel that follows it, one load at a time. The
 * handle to the panel's object doubles as the busy flag, so no separate state has to be reset when
 * the load ends.
 */
#include "kits/scene_loader_screen.h"
#include "platform/loading_screen.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/scenes.h"
#include "platform/world.h"

namespace ark {

void SceneLoader::LoadLevel(std::string scene) {
  if (loading()) {
    Log::Info("loading screen: '" + gameObject().name() + "' is already loading a scene; '" +
              scene + "' is not loaded.");
    return;
  }
  // The name is passed as a copy because the error message and the panel still need it.
  auto operation = scenes().LoadSceneAsync(scene);
  if (!operation) {
    Log::Error("loading screen: '" + gameObject().name() + "' cannot load '" + scene +
               "': the world has no scene manager; no panel is shown.");
    return;
  }
  screen_ = Handle<GameObject>(
      &LoadingScreen::Open(world(), *this, std::move(scene), std::move(operation)).gameObject());
}

bool SceneLoader::loading() const {
  return screen_.get() != nullptr;
}

ARK_REGISTER_COMPONENT(SceneLoader, {
  t.Field("backgroundColor", &SceneLoader::backgroundColor);
  t.Field("barColor", &SceneLoader::barColor);
  t.Field("caption", &SceneLoader::caption);
  t.Op("LoadLevel", &SceneLoader::LoadLevel);
})

}  // namespace ark
