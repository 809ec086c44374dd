#pragma once
// The plain on-screen buttons of the default flight control layout.

#include <string>

#include "platform/button.h"

namespace ark {
class Transform;
class World;
}  // namespace ark

namespace ark::heli {

/// A round, half-transparent button with a label, anchored at `anchor` of `panel` (fractions of
/// its rectangle) and centred `position` canvas units away from it.
Button& ControlButton(World& world, Transform& panel, std::string name, std::string label,
                      Vec2 anchor, Vec2 position);

}  // namespace ark::heli
