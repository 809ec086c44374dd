#include "level/CargoBay.h"

#include <algorithm>
#include <string>

#include "level/CargoBed.h"
#include "level/LevelManager.h"
#include "platform/game_object.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/transform.h"

namespace ark {

void CargoBay::OnEnable() {
  const LevelManager* level = LevelManager::instace;
  GameObject* vehicle = level ? level->SelectedPlayer.get() : nullptr;
  const CargoBed* bed = vehicle ? vehicle->GetComponentInChildren<CargoBed>() : nullptr;
  if (!bed) {
    LogInfo("the vehicle in use has no CargoBed; the bay stays where the level put it");
    return;
  }
  const Transform& car = vehicle->transform();
  const Vec3 floor = car.InverseTransformPoint(bed->transform().position());
  const float length = bed->size.y;
  const BoxCollider* volume = gameObject().GetComponent<BoxCollider>();
  const float depth = volume ? volume->size.z : 0;
  Vec3 bay = car.TransformPoint({0, 0, floor.z - length / 2 - reach - depth / 2});
  bay.y = transform().position().y;  // the bay stays on the ground it was put on
  transform().SetPositionAndRotation(bay, car.rotation());
  if (transform().childCount() == 0) return;
  const float room = std::min(spacing, length / static_cast<float>(std::max(slots, 1)));
  const Vec3 stowed{floor.x, floor.y,
                    floor.z + length / 2 - room * (static_cast<float>(slot) + 0.5f)};
  // Stowed facing the open end: released, the animal looks at its way out, and the walker
  // camera behind it clears the cab instead of peering in through the tailgate rails.
  const Quat toward_tail = car.rotation() * EulerToQuat({0, 180, 0});
  transform().GetChild(0)->SetPositionAndRotation(car.TransformPoint(stowed), toward_tail);
}

ARK_REGISTER_COMPONENT(CargoBay, {
  t.Field("slot", &CargoBay::slot);
  t.Field("slots", &CargoBay::slots);
  t.Field("spacing", &CargoBay::spacing);
  t.Field("reach", &CargoBay::reach);
})

}  // namespace ark
