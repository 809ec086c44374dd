/*
 * Moves a slider by a signed amount and clicks: at 0.5, a delta of -0.1 asks for 0.4. Without a
 * slider there is no click.
 */
#include "frontend/VolumeStep.h"

#include "frontend/menu_actions.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace ark {

void VolumeStep::Step(float delta) {
  Slider* target = slider.get();
  if (!target) {
    LogError("slider is not set; the volume stays as it is");
    return;
  }
  target->SetValue(target->value + delta);
  PlayClick(*this);
}

ARK_REGISTER_COMPONENT(VolumeStep, {
  t.Field("slider", &VolumeStep::slider);
  t.Op("Step", &VolumeStep::Step);
})

}  // namespace ark
