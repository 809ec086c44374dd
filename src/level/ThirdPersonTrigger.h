#pragma once

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/time.h"

namespace ark {

class Rigidbody;

/// On a steerable animal: takes the walking controls when switched on, freezes the animal when
/// it is stowed or delivered and gives it back to the player when it is unloaded.
class ThirdPersonTrigger : public Component {
 public:
  Handle<Rigidbody> rigidbody;  ///< the body added on the last re-activation

  /// The player steers this animal from now on.
  void OnEnable() override;

  /// Body asleep and kinematic, walker off, body removed at the end of the frame, animator
  /// standing with "hit" on.
  void DeactiveAnimal();
  /// Starts ActivateAnimal.
  void ActiveAnimal();
  /// A body back at once (mass 50, rotation frozen, when it needs a new one); walker, walking
  /// controls and "hit" off 0.1 s of game time later.
  Task ActivateAnimal();

 private:
  void TakeControl();
  void SetWalkerEnabled(bool enabled) const;
};

}  // namespace ark
