#pragma once

#include "platform/component.h"

namespace ark {

/// Lifts a global audio pause left over from the gameplay scene, so the menu is never silent
/// because the game was paused when the player went home.
class Main_Menu_Script_Only : public Component {
 public:
  void Start() override;
};

}  // namespace ark
