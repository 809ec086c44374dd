#pragma once

#include "platform/component.h"

namespace ark {

/// Shows one randomly chosen child of its object and draws again every 4.5 s of game time.
class ShowRandomButton : public Component {
 public:
  void Start() override;

  /// One cycle: waits 4.5 s, hides every child, shows a random one and starts the next cycle.
  Task OffChild();

 private:
  void ShowRandomChild();
};

}  // namespace ark
