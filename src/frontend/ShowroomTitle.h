#pragma once

#include <string>
#include <vector>

#include "platform/component.h"

namespace ark {

/// Shows the name of the vehicle on the showroom's turntable in the Text on its own object.
class ShowroomTitle : public Component {
 public:
  std::vector<std::string> titles;  ///< per vehicle number

  void Update() override;
};

}  // namespace ark
