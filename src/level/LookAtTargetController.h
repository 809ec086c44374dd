#pragma once

#include "platform/component.h"
#include "platform/handle.h"

namespace ark {

class GameObject;

/// The guidance arrow: turns toward its target late in each frame.
class LookAtTargetController : public Component {
 public:
  Handle<GameObject> Target;
  bool smooth = true;  ///< turn over a few frames instead of snapping
  float damping = 6;   ///< fraction of the turn per second when smooth [Units: 1/s] [Limit: >= 0]

  void LateUpdate() override;
};

}  // namespace ark
