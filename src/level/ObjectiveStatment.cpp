#include "level/ObjectiveStatment.h"

#include "level/UiManagetObjective.h"
#include "platform/game_object.h"
#include "platform/registry.h"

namespace ark {

namespace {
// A stage's text reaches the HUD after the complete screen has been up a while.
constexpr float kUpdatePanelsDelay = 1.5f;
}  // namespace

void ObjectiveStatment::OnEnable() {
  if (IsShowCompleteLevel) {
    Invoke("UpdatePanels", kUpdatePanelsDelay);
    return;
  }
  if (UiManagetObjective* hud = UiManagetObjective::instance) {
    hud->ShowObjective(Statment);
    return;
  }
  LogError("no UiManagetObjective is registered; the statement is not shown");
}

void ObjectiveStatment::UpdatePanels() {
  if (UiManagetObjective* hud = UiManagetObjective::instance) {
    hud->statment = Statment;
    return;
  }
  LogError("no UiManagetObjective is registered; the next stage's statement is lost");
}

ARK_REGISTER_COMPONENT(ObjectiveStatment, {
  t.Field("Statment", &ObjectiveStatment::Statment);
  t.Field("IsShowCompleteLevel", &ObjectiveStatment::IsShowCompleteLevel);
  t.Op("UpdatePanels", &ObjectiveStatment::UpdatePanels);
})

}  // namespace ark
