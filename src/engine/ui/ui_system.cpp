#include "engine/ui/ui_system.h"

namespace ark {

void UiSystem::Step(World& world, Vec2 screen) {
  LayoutInterface(world, screen, frame_);
  const Input& input = world.input();
  if (input.pointers().empty() && input.scrollDelta() == 0) return;
  events_.Process(input, frame_);
  LayoutInterface(world, screen, frame_);
}

}  // namespace ark
