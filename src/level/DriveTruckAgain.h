#pragma once

#include "platform/component.h"

namespace ark {

/// On an objective: when the objective first starts, the parked vehicle is handed back to the
/// player (driving controls on, door closed, vehicle drivable); again each time the objective
/// is switched back on later (a bus stop that comes up again).
class DriveTruckAgain : public Component {
 public:
  void Start() override;
  void OnEnable() override;

 private:
  void HandBack();

  bool started_ = false;
};

}  // namespace ark
