/*
 * Turns a level choice from the command line into PrefsManager writes.
 */
#include "app/level_choice.h"

#include "state/PrefsManager.h"

namespace ark {

int EnvironmentOfLevel(int level) {
  // Bounds are tested from the highest down: level 30 fails 37, passes 27 and gives 1; level 26
  // falls through to 0.
  if (level >= 37) return 2;
  if (level >= 27) return 1;
  return 0;
}

void StoreLevelChoice(const LevelChoice& choice) {
  if (choice.free_roam) {
    PrefsManager::SetGameMode("free");
  } else if (choice.level) {
    PrefsManager::SetGameMode("challange");
    PrefsManager::SetCurrentLevel(*choice.level);
    PrefsManager::SetLevelMode(EnvironmentOfLevel(*choice.level));
  }
  if (choice.vehicle) PrefsManager::SetSelectedPlayerValue(*choice.vehicle);
}

}  // namespace ark
