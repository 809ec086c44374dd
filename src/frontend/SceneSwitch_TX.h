#pragma once

#include "platform/component.h"

namespace ark {

/// Moves on to the menu as soon as its scene starts, through the first loading screen found.
class SceneSwitch_TX : public Component {
 public:
  void Start() override;
  /// Opens the menu by build index at once, without the loading screen.
  void Switch();
};

}  // namespace ark
