#pragma once

#include "platform/component.h"

namespace ark {

/// On an objective: when the objective first starts, the parked vehicle is handed back to the
/// player (driving controls on, door closed, vehicle drivable).
class DriveTruckAgain : public Component {
 public:
  void Start() override;
};

}  // namespace ark
