/*
 * Reads the starting Euler angles once, then writes all three back every frame while only
 * `angle_y` grows.
 */
#include "level/Rotate.h"

#include "platform/registry.h"
#include "platform/transform.h"

namespace ark {

void Rotate::Start() {
  const Vec3 euler = transform().eulerAngles();
  angle_x = euler.x;
  angle_y = euler.y;
  angle_z = euler.z;
}

void Rotate::Update() {
  // A frame of 0.02 s adds 2 degrees.
  angle_y += time().deltaTime() * 100.0f;
  transform().SetEulerAngles({angle_x, angle_y, angle_z});
}

ARK_REGISTER_COMPONENT(Rotate, {
  t.Field("angle_x", &Rotate::angle_x);
  t.Field("angle_y", &Rotate::angle_y);
  t.Field("angle_z", &Rotate::angle_z);
})

}  // namespace ark
