/*
 * Measures the distance to the player on each update and switches the root off or destroys it. The
 * counts are lowered in the lifecycle callbacks and not in Update, so removal by other code is
 * counted too: vehicles in OnDisable, since going back to the pool destroys nothing, and
 * pedestrians in OnDestroy.
 */
#include "traffic/DestroyGameObject.h"

#include "platform/game_object.h"
#include "platform/registry.h"
#include "platform/render.h"
#include "platform/traffic.h"
#include "platform/transform.h"
#include "platform/world.h"

namespace ark {

void DestroyGameObject::Update() {
  const AIContoller* traffic = AIContoller::manager;
  if (isAuto || !traffic || !traffic->player) return;
  const float distance =
      glm::length(transform().position() - traffic->player->transform().position());
  // An object at exactly `clearDistance` stays.
  if (distance <= clearDistance || isStaticMan) return;
  GameObject& root = myRoot ? *myRoot : gameObject();
  if (vehicle)
    root.SetActive(false);
  else
    world().Destroy(root);
}

void DestroyGameObject::OnDisable() {
  AIContoller* traffic = AIContoller::manager;
  if (!traffic) return;
  // Filling the pool also switches vehicles off, before they are counted; the test holds the count
  // at 0.
  if (vehicle && traffic->currentVehicles >= 1) --traffic->currentVehicles;
  if (PoliceChase) --traffic->currentCahseVehicles;
}

void DestroyGameObject::OnDestroy() {
  AIContoller* traffic = AIContoller::manager;
  if (traffic && human) --traffic->currentHumans;
}

ARK_REGISTER_COMPONENT(DestroyGameObject, {
  t.Field("clearDistance", &DestroyGameObject::clearDistance);
  t.Field("myRoot", &DestroyGameObject::myRoot);
  t.Field("myBody", &DestroyGameObject::myBody);
  t.Field("isStaticMan", &DestroyGameObject::isStaticMan);
  t.Field("human", &DestroyGameObject::human);
  t.Field("vehicle", &DestroyGameObject::vehicle);
  t.Field("PoliceChase", &DestroyGameObject::PoliceChase);
  t.Field("isAuto", &DestroyGameObject::isAuto);
})

}  // namespace ark
