// The smooth follow camera of the showroom.

#include "kits/walker_math.h"
#include "platform/cameras.h"
#include "platform/game_object.h"
#include "platform/registry.h"
#include "platform/transform.h"

namespace ark {

// Eases the position first, then the rotation, and sets both in one call. The offset is in world
// axes, so the camera does not swing round when the target turns.
void FollowCamera::LateUpdate() {
  const GameObject* followed = target.get();
  if (!followed) return;
  const float dt = time().deltaTime();
  const Vec3 anchor = followed->transform().position();
  const Vec3 position =
      glm::mix(transform().position(), anchor + offset, walker::Approach(followSharpness, dt));
  Quat rotation = transform().rotation();
  // Measured from the new position, so the view fits where the camera ends up this frame.
  const Vec3 look = anchor + lookOffset - position;
  // A camera almost on the look point has no usable direction and keeps its rotation.
  if (lookAtTarget && glm::length(look) > 1e-4f)
    rotation = glm::slerp(rotation, LookRotation(look), walker::Approach(turnSharpness, dt));
  transform().SetPositionAndRotation(position, rotation);
}

ARK_REGISTER_COMPONENT(FollowCamera, {
  t.Field("target", &FollowCamera::target);
  t.Field("offset", &FollowCamera::offset);
  t.Field("lookOffset", &FollowCamera::lookOffset);
  t.Field("followSharpness", &FollowCamera::followSharpness);
  t.Field("turnSharpness", &FollowCamera::turnSharpness);
  t.Field("lookAtTarget", &FollowCamera::lookAtTarget);
})

}  // namespace ark
