#pragma once
// The interface's part of a frame, shared by the window and the headless renderer: lay out when
// something the layout reads has changed, handle this frame's pointers against it, and lay out
// again when there were any. A change of placement on leaves alone (a marker moving over the
// minimap) places those leaves again and nothing else.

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
  /// Whole layouts so far.
  int layouts() const { return layouts_; }

 private:
  /// Places again the leaves whose placement alone changed between `inputs_` and `now_`; false
  /// when anything else changed or a leaf cannot be placed alone.
  bool RelayoutMovedLeaves();

  UiFrame frame_;
  UiEvents events_;
  std::vector<std::uint32_t> inputs_;  // what the last layout read
  std::vector<std::uint32_t> now_;     // ... and what it would read now
  std::vector<RectTransform*> rects_;  // whose placement words `now_` holds, in order
  int layouts_ = 0;
};

}  // namespace ark
