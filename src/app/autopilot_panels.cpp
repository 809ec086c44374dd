#include "app/autopilot_panels.h"

#include <string_view>

#include "level/LevelManager.h"
#include "level/LevelProperties.h"
#include "level/MoneyCounterAdd.h"
#include "level/UiManagetObjective.h"
#include "platform/button.h"
#include "platform/game_object.h"
#include "platform/text.h"
#include "platform/world.h"

namespace ark {
namespace {

bool Shown(const Handle<GameObject>& panel) {
  return panel && panel->activeInHierarchy();
}

// The live control under `panel` bound to the HUD operation `operation`.
Button* BoundButton(const GameObject& panel, std::string_view operation) {
  for (Button* button : panel.GetComponentsInChildren<Button>())
    if (button->isActiveAndEnabled() && button->interactable)
      for (const OperationBinding& binding : button->onClick)
        if (binding.operation == operation) return button;
  return nullptr;
}

PanelResult Press(const GameObject& panel, std::string_view operation, std::string doing) {
  if (Button* button = BoundButton(panel, operation)) {
    button->Press();
    return {PanelStep::Busy, std::move(doing)};
  }
  return {PanelStep::Busy,
          "looking for a control bound to " + std::string(operation) + " on " + panel.name()};
}

// A player buys fuel when the tank runs dry; without the coins the notice stays and so do we.
PanelResult Refuel(const UiManagetObjective& hud) {
  if (Shown(hud.error)) return {PanelStep::Busy, "out of fuel without the coins for a refill"};
  return Press(*hud.OutOfFuel, "FillFuelTank", "refilling the tank");
}

bool LevelDone() {
  const LevelManager* level = LevelManager::instace;
  return level && level->CurrentLevelProperties && level->CurrentLevelProperties->CheckComplete();
}

// The results count first; then the level is done, or a stage break waits for the continue
// control.
PanelResult Results() {
  const GameObject& panel = *UiManagetObjective::instance->Complete;
  const MoneyCounterAdd* counter = panel.GetComponentInChildren<MoneyCounterAdd>();
  if (!counter || !Shown(counter->AllButton))
    return {PanelStep::Busy, "watching the results count"};
  if (LevelDone()) return {PanelStep::Complete, "the level-complete screen"};
  return Press(panel, "NextObjective", "pressing on to the next stage");
}

}  // namespace

PanelResult AutopilotPanels::Handle(World& world) {
  const UiManagetObjective* hud = UiManagetObjective::instance;
  if (!hud) return {PanelStep::Busy, "waiting for the gameplay screens"};
  if (Shown(hud->Fail)) return {PanelStep::Failed, "the level-failed screen"};
  // An objective panel may open over the results; it pauses them until it is closed.
  if (Shown(hud->ObjectivePannel)) return Objective(world);
  if (Shown(hud->Complete)) return Results();
  if (Shown(hud->Loading)) return {PanelStep::Busy, "waiting for the loading screen"};
  // Whoever paused resumes: a watcher's pause is theirs to end.
  if (Shown(hud->Pause)) return {PanelStep::Busy, "waiting while the game is paused"};
  if (Shown(hud->OutOfFuel)) return Refuel(*hud);
  return {};
}

PanelResult AutopilotPanels::Objective(World& world) {
  const UiManagetObjective& hud = *UiManagetObjective::instance;
  const double now = world.time().unscaledTime();
  const std::string text = hud.ObjectiveText ? hud.ObjectiveText->text : std::string();
  if (text != read_text_) {
    read_text_ = text;
    read_since_ = now;
  }
  if (now - read_since_ < kReadTime) return {PanelStep::Busy, "reading the objective"};
  read_text_.clear();
  return Press(*hud.ObjectivePannel, "HideObjectivePannel", "closing the objective panel");
}

}  // namespace ark
