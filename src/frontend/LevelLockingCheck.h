#pragma once

#include "platform/component.h"

namespace ark {

/// Sits on a level button: when the button starts it unlocks itself if the unlock counter of
/// the stored environment has reached its `ID`. It never locks a button again.
class LevelLockingCheck : public Component {
 public:
  int ID = 1;            ///< the button's level number inside its environment, from 1
  int LockingValue = 0;  ///< the environment's counter; kept for an unknown environment

  void Start() override;

 private:
  void Unlock();
};

}  // namespace ark
