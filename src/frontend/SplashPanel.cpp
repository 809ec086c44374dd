/*
 * Initialises analytics in Awake, then lets a coroutine started in Start wait before it requests
 * the menu, so the scene keeps running meanwhile.
 */
#include "frontend/SplashPanel.h"

#include "platform/analytics.h"
#include "platform/application.h"
#include "platform/loading_screen.h"
#include "platform/registry.h"
#include "state/PrefsManager.h"

namespace ark {

void SplashPanel::Awake() {
  AnalyticsSdk::Initialize();
}

void SplashPanel::Start() {
  PrefsManager::SetComeForLevelSelection(0);
  StartCoroutine(changeScene());
  Screen::SetSleepTimeout(Screen::kNeverSleep);
}

Task SplashPanel::changeScene() {
  // The loader is looked up only after the wait, so the handle's state at that moment decides.
  co_await Seconds{kMenuDelay};
  if (SceneLoader* loader = sceneLoader.get())
    loader->LoadLevel("MenuScene");
  else
    LogError("sceneLoader is not set; the menu is not opened");
}

ARK_REGISTER_COMPONENT(SplashPanel, {
  t.Field("sceneLoader", &SplashPanel::sceneLoader);
  t.Op("changeScene", &SplashPanel::changeScene);
})

}  // namespace ark
