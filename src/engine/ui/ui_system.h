#pragma once
// The interface's part of a frame, shared by the window and the headless renderer: lay out,
// handle this frame's pointers, and lay out again when they changed something.

#include "engine/ui/ui_events.h"
#include "engine/ui/ui_layout.h"

namespace ark {

class UiSystem {
 public:
  void Step(World& world, Vec2 screen);
  /// Lays out again without handling pointers.
  void Layout(const World& world, Vec2 screen) { LayoutInterface(world, screen, frame_); }
  /// The layout after this frame's presses, for drawing.
  const UiFrame& frame() const { return frame_; }

 private:
  UiFrame frame_;
  UiEvents events_;
};

}  // namespace ark
