#include "level/HudKeys.h"

#include "level/UiManagetObjective.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/registry.h"

namespace ark {

namespace {
bool IsOn(const Handle<GameObject>& object) {
  const GameObject* o = object.get();
  return o && o->activeInHierarchy();
}
}  // namespace

void HudKeys::Update() {
  UiManagetObjective* screens = hud.get();
  if (!screens) return;
  if (input().GetKeyDown(Key::Enter) && IsOn(screens->ObjectivePannel)) {
    if (screens->typing())
      screens->FinishTyping();
    else
      screens->HideObjectivePannel();
  } else if (input().GetKeyDown(Key::Escape))
    TogglePause(*screens);
}

// Escape resumes from the pause panel, and pauses only plain play: over the objective panel,
// the results or a load it would stack a second pause on a screen that already owns the
// time scale.
void HudKeys::TogglePause(UiManagetObjective& screens) const {
  if (IsOn(screens.Pause)) {
    screens.Resume();
    return;
  }
  for (const Handle<GameObject>* screen :
       {&screens.ObjectivePannel, &screens.Complete, &screens.Fail, &screens.Loading})
    if (IsOn(*screen)) return;
  screens.ShowPause();
}

ARK_REGISTER_COMPONENT(HudKeys, { t.Field("hud", &HudKeys::hud); })

}  // namespace ark
