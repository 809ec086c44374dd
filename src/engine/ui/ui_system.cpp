#include "engine/ui/ui_system.h"

#include "engine/ui/ui_inputs.h"
#include "platform/world.h"

namespace ark {

void UiSystem::Step(World& world, Vec2 screen) {
  ReadLayoutInputs(world, screen, now_, &rects_);
  if (now_ != inputs_) {
    if (RelayoutMovedLeaves()) {
      inputs_.swap(now_);
    } else {
      ++layouts_;
      // What was just read stays true unless the layout moved slider parts.
      if (LayoutInterface(world, screen, frame_))
        ReadLayoutInputs(world, screen, inputs_);
      else
        inputs_.swap(now_);
    }
  }
  const Input& input = world.input();
  if (input.pointers().empty() && input.scrollDelta() == 0) return;
  events_.Process(input, frame_);
  Layout(world, screen);
}

bool UiSystem::RelayoutMovedLeaves() {
  // The same components version: the same widgets, in the same order, as last read.
  if (now_.size() != inputs_.size() || inputs_.size() < kHeaderWords) return false;
  const std::size_t rect_words_end = kHeaderWords + rects_.size() * kRectWords;
  std::size_t last_moved = rects_.size();
  for (std::size_t i = 0; i < now_.size(); ++i) {
    if (now_[i] == inputs_[i]) continue;
    if (i < kHeaderWords || i >= rect_words_end) return false;
    const std::size_t rect = (i - kHeaderWords) / kRectWords;
    if ((i - kHeaderWords) % kRectWords >= kPlacementWords) return false;  // its scale
    if (rect == last_moved) continue;
    if (!RelayoutLeaf(*rects_[rect], frame_)) return false;
    last_moved = rect;
  }
  return true;
}

void UiSystem::Layout(const World& world, Vec2 screen) {
  ++layouts_;
  LayoutInterface(world, screen, frame_);
  // Read after laying out: the layout itself places slider parts.
  ReadLayoutInputs(world, screen, inputs_);
}

}  // namespace ark
