/*
 * Passes an objective's text to the HUD when the objective is switched on. An ordinary objective
 * shows its card at once; one that opens a stage waits, then only sets the HUD's text fields.
 */
#include "level/ObjectiveStatment.h"

#include "level/LevelManager.h"
#include "level/LevelProperties.h"
#include "level/UiManagetObjective.h"
#include "platform/game_object.h"
#include "platform/registry.h"

namespace ark {

namespace {
// A stage's text reaches the HUD after the complete screen has been up a while.
constexpr float kUpdatePanelsDelay = 1.5f;
}  // namespace

// Compares object identity, so the number follows the list's present order, shuffled or not. An
// object outside the list, or no current level, gives plain "TASK".
std::string ObjectiveStatment::TaskTitle() const {
  const LevelManager* manager = LevelManager::instace;
  const LevelProperties* level = manager ? manager->CurrentLevelProperties.get() : nullptr;
  if (!level) return "TASK";
  const auto& tasks = level->LevelObjective;
  for (std::size_t i = 0; i < tasks.size(); ++i)
    if (tasks[i].get() == &gameObject())
      return "TASK " + std::to_string(i + 1) + " OF " + std::to_string(tasks.size());
  return "TASK";
}

void ObjectiveStatment::OnEnable() {
  if (IsShowCompleteLevel) {
    // LevelProperties switches a stage's objective on 1 s after opening the complete screen, so
    // the text follows about 2.5 s after the screen.
    Invoke("UpdatePanels", kUpdatePanelsDelay);
    return;
  }
  if (UiManagetObjective* hud = UiManagetObjective::instance) {
    hud->ShowTask(Statment, TaskTitle(), hud->KeysFor(gameObject()));
    return;
  }
  LogError("no UiManagetObjective is registered; the statement is not shown");
}

void ObjectiveStatment::UpdatePanels() {
  if (UiManagetObjective* hud = UiManagetObjective::instance) {
    hud->statment = Statment;
    hud->statmentTitle = TaskTitle();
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
