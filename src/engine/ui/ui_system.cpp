#include "engine/ui/ui_system.h"

#include "engine/ui/ui_inputs.h"

namespace ark {

void UiSystem::Step(World& world, Vec2 screen) {
  ReadLayoutInputs(world, screen, now_);
  if (now_ != inputs_) {
    // What was just read stays true unless the layout moved slider parts.
    if (LayoutInterface(world, screen, frame_))
      ReadLayoutInputs(world, screen, inputs_);
    else
      inputs_.swap(now_);
  }
  const Input& input = world.input();
  if (input.pointers().empty() && input.scrollDelta() == 0) return;
  events_.Process(input, frame_);
  Layout(world, screen);
}

void UiSystem::Layout(const World& world, Vec2 screen) {
  LayoutInterface(world, screen, frame_);
  // Read after laying out: the layout itself places slider parts.
  ReadLayoutInputs(world, screen, inputs_);
}

}  // namespace ark
