#pragma once

#include "platform/component.h"
#include "platform/handle.h"

namespace ark {

class GameObject;

/// On an objective of a level that is driven, then flown: when the objective starts, the
/// vehicle is parked where it stands and the helicopter, waiting at `Pad`, is the player's.
class TakeHelicopter : public Component {
 public:
  Handle<GameObject> Pad;

  void Start() override;
};

}  // namespace ark
