#pragma once

#include "platform/component.h"

namespace ark {

/// Removes its object `time_` seconds of game time after it starts.
class DestroyObject : public Component {
 public:
  float time_ = 3;  ///< [Units: s]

  void Start() override;
};

}  // namespace ark
