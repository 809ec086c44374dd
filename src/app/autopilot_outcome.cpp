/*
 * Builds the closing line of a run from its outcome, the elapsed seconds and, unless the level was
 * completed, the level state read through LevelManager::instace. OutcomeLine embeds
 * DescribeLevelPlace, which in turn embeds ObjectivePlace. Nothing is kept between calls, so the
 * text shows the level as it stands when asked.
 */
#include "app/autopilot_outcome.h"

#include <cstdio>

#include "app/autopilot_goal.h"
#include "level/LevelManager.h"
#include "level/LevelProperties.h"
#include "level/ObjectiveStatment.h"
#include "platform/game_object.h"
#include "platform/transform.h"
#include "state/PrefsManager.h"

namespace ark {
namespace {

std::string OneDecimal(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", seconds);
  return text;
}

std::string ObjectivePlace(const LevelProperties& level) {
  const int count = static_cast<int>(level.LevelObjective.size());
  const int index = level.currentobjective;
  std::string place = "objective " + std::to_string(index + 1) + " of " + std::to_string(count);
  if (index >= count) return place + " (all done)";
  // Both range checks come before the statement lookup. An empty slot, or an object without an
  // ObjectiveStatment, leaves just the number: index 1 with five entries gives "objective 2 of 5".
  if (index < 0 || !level.LevelObjective[index]) return place;
  if (const auto* statement = level.LevelObjective[index]->GetComponent<ObjectiveStatment>())
    place += " \"" + statement->Statment + "\"";
  return place;
}

}  // namespace

int ExitCodeOf(AutopilotOutcome outcome) {
  return outcome == AutopilotOutcome::Completed ? 0 : 1;
}

std::string DescribeLevelPlace() {
  const LevelManager* manager = LevelManager::instace;
  if (!manager || !manager->CurrentLevelProperties) return "no level running";
  const LevelProperties& level = *manager->CurrentLevelProperties;
  const std::string which = level.freemode
                                ? std::string("free roam")
                                : "level " + std::to_string(PrefsManager::GetCurrentLevel());
  return which + ", " + ObjectivePlace(level);
}

std::string OutcomeLine(AutopilotOutcome outcome, double seconds, const std::string& doing,
                        const GameObject* pilot) {
  const std::string after = " after " + OneDecimal(seconds) + " s of game time";
  // Returns before the level is read, so a success line carries neither place nor activity.
  if (outcome == AutopilotOutcome::Completed) return "autopilot: level complete" + after;
  const char* what = outcome == AutopilotOutcome::Failed     ? "level failed"
                     : outcome == AutopilotOutcome::TimedOut ? "stuck"
                                                             : "stopped";
  std::string line =
      "autopilot: " + std::string(what) + after + " in " + DescribeLevelPlace() + ": " + doing;
  // `pilot` may be null, as when nothing was steered yet; the position is then left out.
  if (pilot) line += ", at " + FormatPoint(pilot->transform().position());
  return line;
}

}  // namespace ark
