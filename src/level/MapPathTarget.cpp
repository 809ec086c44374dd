/*
 * Redirects the level's shared route line to this component's target whenever its object is
 * switched on. Without a LevelManager or route drawer it logs the reason and changes nothing.
 */
#include "level/MapPathTarget.h"

#include "level/DrawMapPath.h"
#include "level/LevelManager.h"
#include "platform/game_object.h"
#include "platform/registry.h"

namespace ark {

void MapPathTarget::OnEnable() {
  const LevelManager* level = LevelManager::instace;
  DrawMapPath* route = level ? level->mapPath.get() : nullptr;
  if (!route) {
    LogInfo(std::string(level ? "the level has no route drawer" : "no LevelManager is registered") +
            "; no route is drawn to its target");
    return;
  }
  route->Target = Target;
}

ARK_REGISTER_COMPONENT(MapPathTarget, { t.Field("Target", &MapPathTarget::Target); })

}  // namespace ark
