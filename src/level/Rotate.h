#pragma once

#include "platform/component.h"

namespace ark {

/// Spins its object about the vertical axis at 100 degrees per second of game time.
class Rotate : public Component {
 public:
  float angle_x = 0;
  float angle_y = 0;
  float angle_z = 0;

  void Start() override;
  void Update() override;
};

}  // namespace ark
