#pragma once

#include "platform/component.h"
#include "platform/handle.h"

namespace ark {

class GameObject;

/// On the helicopter, next to its trigger collider: asks for flight controls when switched on
/// and holds the cage being carried.
class HeliTrigger : public Component {
 public:
  Handle<GameObject> CagePosition;  ///< child whose local pose is the carrying pose of a cage
  Handle<GameObject> cageObject;    ///< the cage carried now

  void OnEnable() override;
};

}  // namespace ark
