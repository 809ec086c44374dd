#pragma once

#include "platform/component.h"
#include "platform/handle.h"

namespace ark {

class GameObject;

/// On an objective that unloads: each switch-on releases the animal loaded last.
class ActiveLoadedAnimal : public Component {
 public:
  Handle<GameObject> hourse;  ///< the animal released last

  void OnEnable() override;

 private:
  void Release(GameObject* animal) const;
};

}  // namespace ark
