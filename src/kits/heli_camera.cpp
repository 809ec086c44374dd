#include <cmath>

#include "kits/heli_flight_math.h"
#include "platform/game_object.h"
#include "platform/helicopter.h"
#include "platform/registry.h"
#include "platform/transform.h"

namespace ark {

bool HelicopterCamera::Desired(Vec3& position, Vec3& look_at) const {
  const GameObject* target = Target.get();
  if (!target) return false;
  const Transform& followed = target->transform();
  const Quat heading = EulerToQuat({0, heli::HeadingDegrees(followed.rotation()), 0});
  position = followed.position() + heading * offset;
  look_at = followed.position() + Vec3(0, lookHeight, 0);
  return true;
}

void HelicopterCamera::SnapToTarget() {
  Vec3 position, look_at;
  if (Desired(position, look_at))
    transform().SetPositionAndRotation(position, LookRotation(look_at - position));
}

void HelicopterCamera::LateUpdate() {
  Vec3 position, look_at;
  if (!Desired(position, look_at)) return;
  // Frame-rate independent easing: the same share of the gap closes per second. It runs on
  // unscaled time, so a camera put somewhere else while the game is paused (at the start of a
  // level, under the briefing) still settles behind the helicopter, which stands still.
  const float dt = time().unscaledDeltaTime();
  const float move = Clamp01(1 - std::exp(-followSpeed * dt));
  const float turn = Clamp01(1 - std::exp(-rotationSpeed * dt));
  const Vec3 eased = glm::mix(transform().position(), position, move);
  const Quat view = LookRotation(look_at - eased);
  transform().SetPositionAndRotation(eased, glm::slerp(transform().rotation(), view, turn));
}

ARK_REGISTER_COMPONENT(HelicopterCamera, {
  t.Field("Target", &HelicopterCamera::Target);
  t.Field("offset", &HelicopterCamera::offset);
  t.Field("lookHeight", &HelicopterCamera::lookHeight);
  t.Field("followSpeed", &HelicopterCamera::followSpeed);
  t.Field("rotationSpeed", &HelicopterCamera::rotationSpeed);
  t.Op("SnapToTarget", &HelicopterCamera::SnapToTarget);
})

}  // namespace ark
