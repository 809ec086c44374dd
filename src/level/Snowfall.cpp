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
  for (int i = 0; i < transform().childCount(); ++i) {
    Transform& flake = *transform().GetChild(i);
    Vec3 at = flake.position();
    at.y = bottom + Wrap(at.y - fall - bottom, height / 2, height / 2);
    at.x = Wrap(at.x, eye.x, radius);
    at.z = Wrap(at.z, eye.z, radius);
    flake.SetPosition(at);
  }
}

ARK_REGISTER_COMPONENT(Snowfall, {
  t.Field("radius", &Snowfall::radius);
  t.Field("height", &Snowfall::height);
  t.Field("fallSpeed", &Snowfall::fallSpeed);
})

}  // namespace ark
