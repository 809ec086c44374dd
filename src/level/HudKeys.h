#pragma once

#include "platform/component.h"
#include "platform/handle.h"

namespace ark {

class UiManagetObjective;

/// Keyboard shortcuts for the HUD's two most used controls: Enter first writes the rest of the
/// objective panel's text, a second Enter closes it; Escape pauses and resumes. They run the
/// same operations as the on-screen buttons.
class HudKeys : public Component {
 public:
  Handle<UiManagetObjective> hud;

  void Update() override;

 private:
  void TogglePause(UiManagetObjective& screens) const;
};

}  // namespace ark
