#pragma once

#include <string>

#include "platform/component.h"
#include "platform/handle.h"

namespace ark {

class Text;

/// On the complete panel: its title says whether the whole level is done or only a stage of
/// it (the panel also opens at every stage break).
class CompleteTitle : public Component {
 public:
  Handle<Text> title;
  std::string levelDone = "LEVEL COMPLETE";
  std::string stageDone = "STAGE COMPLETE";

  void OnEnable() override;
};

}  // namespace ark
