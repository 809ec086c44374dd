/*
 * Picks the panel's title each time the panel is switched on, from the level's state at that
 * moment.
 */
#include "level/CompleteTitle.h"

#include "level/LevelManager.h"
#include "level/LevelProperties.h"
#include "platform/registry.h"
#include "platform/text.h"

namespace ark {

void CompleteTitle::OnEnable() {
  Text* label = title.get();
  if (!label) return;
  const LevelManager* level = LevelManager::instace;
  const LevelProperties* properties = level ? level->CurrentLevelProperties.get() : nullptr;
  // Without a level or its properties the title reads as a finished level; `stageDone` needs
  // properties that report incomplete.
  label->text = !properties || properties->CheckComplete() ? levelDone : stageDone;
}

ARK_REGISTER_COMPONENT(CompleteTitle, {
  t.Field("title", &CompleteTitle::title);
  t.Field("levelDone", &CompleteTitle::levelDone);
  t.Field("stageDone", &CompleteTitle::stageDone);
})

}  // namespace ark
