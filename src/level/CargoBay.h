#pragma once

#include "platform/component.h"

namespace ark {

/// On a loading bay (a ParkAnimal that stows): each time its objective comes on, the bay moves
/// behind the cargo bed of the vehicle in use and its first child, the stowing pose, onto that
/// bed, facing the bed's open end — so any vehicle the player chose carries the animal in its
/// own bed. A vehicle without a CargoBed leaves the bay where the level placed it.
class CargoBay : public Component {
 public:
  int slot = 0;        ///< the animal's place on the bed, 0 at the front
  int slots = 1;       ///< animals this level loads onto the bed [Limit: >= 1]
  float spacing = 2;   ///< room per animal when the bed is long enough [Units: m]
  float reach = 1.2f;  ///< from the bed's rear edge to the bay [Units: m]

  void OnEnable() override;
};

}  // namespace ark
