#include "level/Snowfall.h"

#include <cmath>

#include "platform/registry.h"
#include "platform/render.h"
#include "platform/transform.h"

namespace ark {
namespace {

constexpr float kBelowCamera = 6;  // flakes fall this far below the camera [Units: m]

// `value` brought into [centre - half, centre + half) by whole steps of the range.
float Wrap(float value, float centre, float half) {
  const float span = 2 * half;
  return value - span * std::floor((value - (centre - half)) / span);
}

}  // namespace

void Snowfall::Update() {
  const Camera* camera = Camera::Main(world());
  if (!camera || radius <= 0 || height <= 0) return;
  const Vec3 eye = camera->transform().position();
  const float bottom = eye.y - kBelowCamera;
  const float fall = fallSpeed * time().deltaTime();
  // The flakes hang below this object: its matrices, taken once, carry them to the world and
  // back (what position() and SetPosition() of each flake would compute again).
  const Mat4& to_world = transform().localToWorldMatrix();
  const Mat4 to_local = glm::inverse(to_world);
  for (Transform* flake : transform().children()) {
    Vec3 at = Vec3(to_world * glm::vec4(flake->localPosition(), 1));
    at.y = bottom + Wrap(at.y - fall - bottom, height / 2, height / 2);
    at.x = Wrap(at.x, eye.x, radius);
    at.z = Wrap(at.z, eye.z, radius);
    flake->SetLocalPosition(Vec3(to_local * glm::vec4(at, 1)));
  }
}

ARK_REGISTER_COMPONENT(Snowfall, {
  t.Field("radius", &Snowfall::radius);
  t.Field("height", &Snowfall::height);
  t.Field("fallSpeed", &Snowfall::fallSpeed);
})

}  // namespace ark
