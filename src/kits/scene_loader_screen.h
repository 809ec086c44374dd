#pragma once
// The panel of a scene load: follows the load's progress on its bar and removes itself once
// the new scene is in (or the load failed). It lives on its own root object, kept across the
// load, because the loader that opened it goes with the old scene.

#include <memory>
#include <string>

#include "platform/component.h"
#include "platform/scenes.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace ark {

class World;

class SceneLoader;

class LoadingScreen : public Component {
 public:
  Handle<Image> bar;
  Handle<Text> label;

  /// Builds the panel of `loader`'s look for `operation`, loading `scene`.
  static LoadingScreen& Open(World& world, const SceneLoader& loader, std::string scene,
                             std::shared_ptr<AsyncOperation> operation);

  void Update() override;
  float shownProgress() const;

 private:
  void Show(float progress);
  std::shared_ptr<AsyncOperation> operation_;
  std::string scene_;
  std::string caption_;
};

}  // namespace ark
