/*
 * Takes animals off the end of the level's shared `AnimalList`, one per switch-on, and hands each
 * to its `ThirdPersonTrigger`. With three animals loaded, three switch-ons release entries 2, 1
 * and 0; a fourth finds the list empty and does nothing.
 */
#include "level/ActiveLoadedAnimal.h"

#include <string>

#include "level/LevelManager.h"
#include "level/ThirdPersonTrigger.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/registry.h"

namespace ark {

namespace {
void LogCount(const char* when, std::size_t count) {
  Log::Info(std::string("ActiveLoadedAnimal: ") + std::to_string(count) + " loaded animal(s) " +
            when + " unloading");
}
}  // namespace

void ActiveLoadedAnimal::Release(GameObject* animal) const {
  ThirdPersonTrigger* steered = animal ? animal->GetComponent<ThirdPersonTrigger>() : nullptr;
  if (steered)
    steered->ActiveAnimal();
  else
    LogError(animal ? "the last loaded animal '" + animal->name() +
                          "' has no ThirdPersonTrigger; it stays frozen"
                    : std::string("the last loaded animal no longer exists"));
}

void ActiveLoadedAnimal::OnEnable() {
  LevelManager* level = LevelManager::instace;
  if (!level) {
    LogError("no LevelManager is registered; no animal is released");
    return;
  }
  auto& loaded = level->AnimalList;
  if (loaded.empty()) return;
  LogCount("before", loaded.size());
  // Copied before the pop, which destroys the list's own entry.
  hourse = loaded.back();
  Release(hourse.get());
  // Popped even when `Release` could only log an error, so a missing animal does not block the
  // ones loaded before it.
  loaded.pop_back();
  LogCount("after", loaded.size());
}

ARK_REGISTER_COMPONENT(ActiveLoadedAnimal, { t.Field("hourse", &ActiveLoadedAnimal::hourse); })

}  // namespace ark
