#pragma once
// The loading-screen kit: LoadLevel shows a full-screen panel with a progress bar while the
// named scene is read in the background, and the new scene replaces the open one when it is
// ready. The panel is kept across the load and removed once the new scene is in.

#include <string>

#include "platform/component.h"
#include "platform/math.h"

namespace ark {

class SceneLoader : public Component {
 public:
  Color backgroundColor{0.05f, 0.06f, 0.09f, 1};
  Color barColor{0.98f, 0.72f, 0.15f, 1};
  std::string caption = "Loading...";

  /// Starts loading `scene` in place of the open one; a second call while this loader's load
  /// is under way is ignored. An unknown scene is logged and the open scene stays.
  void LoadLevel(std::string scene);
  /// True while this loader's panel is on screen.
  bool loading() const;

 private:
  Handle<GameObject> screen_;
};

}  // namespace ark
