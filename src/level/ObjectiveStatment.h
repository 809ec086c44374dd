#pragma once

#include <string>

#include "platform/component.h"

namespace ark {

/// The task text of one objective object. An objective with `IsShowCompleteLevel` starts a new
/// stage: reaching it shows the complete screen first and hands the text to the HUD later.
class ObjectiveStatment : public Component {
 public:
  std::string Statment;
  bool IsShowCompleteLevel = false;

  void OnEnable() override;
  /// Hands `Statment` to the HUD's `statment`; run by name 1.5 s after a stage break starts.
  void UpdatePanels();
  /// "TASK 2 OF 3": the card's heading, from the objective's place in the current level.
  std::string TaskTitle() const;
};

}  // namespace ark
