#pragma once
// Pointer handling for the interface: finds the topmost target under a pointer, holds and
// presses buttons, drags sliders and scrolls scroll views.

#include <vector>

#include "engine/ui/ui_layout.h"
#include "platform/input.h"

namespace ark {

struct UiHit {
  const UiElement* element = nullptr;  // topmost target under the point; nullptr = none
  Button* button = nullptr;            // the control it belongs to
  Slider* slider = nullptr;
  ScrollRect* scroll = nullptr;  // the scroll view it lies in
  bool pressable = false;        // the control takes presses now
};

/// The topmost target under `point` (screen pixels) in `frame`.
UiHit HitTest(const UiFrame& frame, Vec2 point);

class UiEvents {
 public:
  /// Handles this frame's pointers and wheel against the layout in `frame`. A button is
  /// pressed when a pointer that went down on it comes up on it; dragging a scroll view
  /// further than a few pixels lets go of the button instead.
  void Process(const Input& input, const UiFrame& frame);

 private:
  struct Tracked {
    int id = 0;
    Handle<Button> button;
    Handle<Slider> slider;
    Handle<ScrollRect> scroll;
    Vec2 last{0, 0};
  };
  void Down(const Pointer& pointer, const UiFrame& frame);
  void Move(Tracked& tracked, const Pointer& pointer);
  void Up(Tracked& tracked, const Pointer& pointer, const UiFrame& frame);
  Tracked* Find(int id);

  std::vector<Tracked> tracked_;
};

}  // namespace ark
