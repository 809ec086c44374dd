#pragma once

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace ark {

class Text;

/// The driving HUD's speed read-out: the player's vehicle's speed in whole km/h and its gear,
/// "R" while reversing, "D" otherwise.
class Speedometer : public Component {
 public:
  Handle<Text> speedLabel;
  Handle<Text> gearLabel;
  Color reverseColor{1, 0.35f, 0.3f, 1};
  Color forwardColor{1, 1, 1, 1};

  void Update() override;
};

}  // namespace ark
