#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/handle.h"

namespace ark {

class GameObject;

/// On a level: the gameplay scene holds every environment's world, and the level that is
/// switched on makes its own world the live one. `Others` go off first, then `World` comes on,
/// so a world shared by both lists stays on; the navigation mesh then follows the live world.
class WorldSwitch : public Component {
 public:
  Handle<GameObject> World;
  std::vector<Handle<GameObject>> Others;

  void OnEnable() override;
};

}  // namespace ark
