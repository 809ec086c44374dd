// The traffic motorbike: leans into the turns its driver takes and reports a crash once.

#include <algorithm>

#include "kits/walker_math.h"
#include "platform/game_object.h"
#include "platform/registry.h"
#include "platform/traffic.h"
#include "platform/transform.h"

namespace ark {

void BikeControl::Start() {
  last_yaw_ = walker::YawOf(transform().forward());
}

void BikeControl::FixedUpdate() {
  const float dt = time().fixedDeltaTime();
  const float yaw = walker::YawOf(transform().forward(), last_yaw_);
  const float yaw_rate = walker::DeltaAngle(last_yaw_, yaw) / std::max(dt, 1e-4f);
  last_yaw_ = yaw;
  const AIVehicle* driver = gameObject().GetComponent<AIVehicle>();
  const float speed = driver ? driver->speed() : 0;
  // A bike leans into a turn by about atan(v * omega / g); right turns lean right (negative roll).
  const float wanted =
      crashed_ ? 0
               : std::clamp(-glm::degrees(std::atan(speed * glm::radians(yaw_rate) / 9.81f)),
                            -maxLean, maxLean);
  lean_ += std::clamp(wanted - lean_, -leanRate * dt, leanRate * dt);
  if (GameObject* frame = body.get()) frame->transform().SetLocalEulerAngles({0, 0, lean_});
}

void BikeControl::Crash() {
  if (crashed_) return;
  crashed_ = true;
  if (crashed.target) crashed.Invoke();
}

ARK_REGISTER_COMPONENT(BikeControl, {
  t.Field("body", &BikeControl::body);
  t.Field("maxLean", &BikeControl::maxLean);
  t.Field("leanRate", &BikeControl::leanRate);
  t.Field("crashed", &BikeControl::crashed);
  t.Op("Crash", &BikeControl::Crash);
})

}  // namespace ark
