#pragma once

#include "platform/component.h"

namespace ark {

/// Falling snow: its children are the flakes. They drift down inside a box that follows the
/// main camera and come in again at its top or the far side when they leave it, so it snows
/// wherever the player looks with a few flakes only. Moves in game time: still while paused.
class Snowfall : public Component {
 public:
  float radius = 30;       ///< half the side of the box's square [Units: m] [Limit: > 0]
  float height = 18;       ///< the box's height, from below the camera [Units: m] [Limit: > 0]
  float fallSpeed = 2.5f;  ///< [Units: m/s]

  void Update() override;
};

}  // namespace ark
