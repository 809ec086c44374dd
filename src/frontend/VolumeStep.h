#pragma once

#include "platform/component.h"
#include "platform/handle.h"

namespace ark {

class Slider;

/// Moves a slider by a fixed step from a button, so the volume can be set by pressing
/// controls (keyboard, gamepad, a tap) as well as by dragging.
class VolumeStep : public Component {
 public:
  Handle<Slider> slider;

  /// Adds `delta` to the slider's value; its change notifications run as for a drag.
  void Step(float delta);
};

}  // namespace ark
