#pragma once

#include "platform/component.h"
#include "platform/handle.h"

namespace ark {

class Animator;
class Collider;

/// A trigger volume at a parking place: starts its marker animation when a player vehicle
/// arrives. The animation is never stopped here.
class ParkingTrigger : public Component {
 public:
  Handle<Animator> animator;

  void OnTriggerEnter(Collider& other) override;
};

}  // namespace ark
