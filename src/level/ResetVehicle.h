#pragma once

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace ark {

class GameObject;

/// Puts a stuck or overturned vehicle back on the road: R while driving, or the on-screen
/// button bound to `Reset`. The player's vehicle goes upright, at rest, onto the nearest road
/// within `searchRadius`, a little inside its edge and facing the way it faced. A parked
/// vehicle, or one with no road near, stays where it is.
class ResetVehicle : public Component {
 public:
  Handle<GameObject> driveControls;  ///< R resets only while these are on (driving)
  float searchRadius = 60;           ///< [Units: m] [Limit: > 0]
  float inset = 2.5f;                ///< taken in from the road's edge [Units: m]
  float drop = 0.8f;                 ///< above the road, so the wheels settle [Units: m]

  void Update() override;
  /// Resets the player's vehicle; false when there was none to reset or no road near.
  bool Reset();

 private:
  bool RoadPointNear(Vec3 from, Vec3& road) const;
};

}  // namespace ark
