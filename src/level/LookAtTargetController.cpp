#include "level/LookAtTargetController.h"

#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/registry.h"
#include "platform/transform.h"

namespace ark {

void LookAtTargetController::LateUpdate() {
  const GameObject* target = Target.get();
  if (!target) return;
  const Vec3 toward = target->transform().position() - transform().position();
  if (glm::length(toward) < 1e-6f) return;  // on the target: no direction to point in
  const Quat look = LookRotation(toward);
  if (!smooth) {
    transform().SetRotation(look);
    return;
  }
  // A long frame turns the arrow at most all the way, never past the target.
  const float fraction = Clamp01(time().deltaTime() * damping);
  transform().SetRotation(glm::slerp(transform().rotation(), look, fraction));
}

ARK_REGISTER_COMPONENT(LookAtTargetController, {
  t.Field("Target", &LookAtTargetController::Target);
  t.Field("smooth", &LookAtTargetController::smooth);
  t.Field("damping", &LookAtTargetController::damping);
})

}  // namespace ark
