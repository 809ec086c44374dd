#pragma once
// The interface's part of a frame, shared by the window and the headless renderer: lay out when
// something the layout reads has changed, handle this frame's pointers against it, and lay out
// again when there were any.

#include <cstdint>
#include <vector>

#include "engine/ui/ui_events.h"
#include "engine/ui/ui_layout.h"

namespace ark {

class UiSystem {
 public:
  void Step(World& world, Vec2 screen);
  /// Lays out again without handling pointers.
  void Layout(const World& world, Vec2 screen);
  /// The layout after this frame's presses, for drawing.
  const UiFrame& frame() const { return frame_; }

 private:
  UiFrame frame_;
  UiEvents events_;
  std::vector<std::uint32_t> inputs_;  // what the last layout read
  std::vector<std::uint32_t> now_;     // ... and what it would read now
};

}  // namespace ark
