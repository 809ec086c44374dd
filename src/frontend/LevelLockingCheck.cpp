/*
 * Compares a level button's number with the unlock counter of the stored environment, once at
 * start, and on success hides the lock icon and enables the button.
 */
#include "frontend/LevelLockingCheck.h"

#include "frontend/menu_actions.h"
#include "platform/button.h"
#include "platform/game_object.h"
#include "platform/registry.h"
#include "state/PrefsManager.h"

namespace ark {

void LevelLockingCheck::Start() {
  switch (PrefsManager::GetLevelMode()) {
    case 0:
      LockingValue = PrefsManager::GetLevelLocking();
      break;
    case 1:
      LockingValue = PrefsManager::GetSnowLevelLocking();
      break;
    case 2:
      LockingValue = PrefsManager::GetDesertLevelLocking();
      break;
    // An unknown mode keeps the LockingValue set in the component's field, and the comparison
    // below still uses it.
    default:
      break;
  }
  // The counter is the highest open level: at 3, buttons 1 to 3 unlock and 4 stays locked.
  if (LockingValue >= ID) Unlock();
}

void LevelLockingCheck::Unlock() {
  // A missing icon is only reported, so the button itself still unlocks.
  if (GameObject* lock = ChildAt(gameObject(), 1))
    lock->SetActive(false);
  else
    LogError("the button has no lock icon as its child 1; only the button is unlocked");
  Button* button = gameObject().GetComponent<Button>();
  if (!button) {
    LogError("there is no Button on the level button; it stays as it is");
    return;
  }
  button->interactable = true;
  button->SetEnabled(true);
}

ARK_REGISTER_COMPONENT(LevelLockingCheck, {
  t.Field("ID", &LevelLockingCheck::ID);
  t.Field("LockingValue", &LevelLockingCheck::LockingValue);
})

}  // namespace ark
