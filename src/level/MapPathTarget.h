#pragma once

#include "platform/component.h"
#include "platform/handle.h"

namespace ark {

class GameObject;

/// On an objective: while the objective is on, the level's route line leads to `Target` (a
/// parking place, a pen). The route drawer keeps its target until another objective sets one.
class MapPathTarget : public Component {
 public:
  Handle<GameObject> Target;

  void OnEnable() override;
};

}  // namespace ark
