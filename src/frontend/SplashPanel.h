#pragma once

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/time.h"

namespace ark {

class SceneLoader;

/// The start-up scene: starts analytics, forgets the level-selection return of the previous
/// run, keeps the screen awake and opens the menu through the loading screen 3 s later.
class SplashPanel : public Component {
 public:
  static constexpr float kMenuDelay = 3;  ///< [Units: s of scaled time]

  Handle<SceneLoader> sceneLoader;

  void Awake() override;
  void Start() override;

  Task changeScene();
};

}  // namespace ark
