/*
 * Drives the opacity of an underwater fog from the camera's height, frame by frame. Enabling and
 * starting both run init, which fills only empty handles, so repeating it is harmless. Update then
 * picks Dive or Surface by comparing the camera with the fog's height, and both blend the same
 * fogColor.a by Rate.
 */
#include "level/FogControl.h"

#include <algorithm>

#include "platform/cameras.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/registry.h"
#include "platform/render.h"
#include "platform/transform.h"

namespace ark {

namespace {
// Blending towards 0 by a fraction only approaches it, so at this opacity Surface switches the
// effect off; Dive switches it on again.
constexpr float kClearAlpha = 0.01f;
}

void FogControl::OnEnable() {
  init();
}

void FogControl::Start() {
  init();
}

void FogControl::init() {
  if (!cam) cam = gameObject().GetComponent<Camera>();
  if (!fog) fog = gameObject().GetComponent<UnderWaterFog>();
  if (!cam || !fog) {
    LogError("no camera or no UnderWaterFog to drive; the fog stays as it is");
    return;
  }
  if (cam->transform().position().y >= fog->height) fog->fogColor.a = 0;
}

void FogControl::Update() {
  Rate = std::clamp(Rate + time().deltaTime() / FadeSpeed, 0.0f, FadeSpeed);
  Camera* camera = cam.get();
  UnderWaterFog* effect = fog.get();
  if (!camera || !effect) return;
  if (camera->transform().position().y <= effect->height)
    Dive(*effect);
  else
    Surface(*effect);
}

void FogControl::Dive(UnderWaterFog& effect) const {
  if (!effect.enabled()) effect.SetEnabled(true);
  effect.fogColor.a = Lerp(effect.fogColor.a, 1, Rate);
}

void FogControl::Surface(UnderWaterFog& effect) const {
  effect.fogColor.a = Lerp(effect.fogColor.a, 0, 2 * Rate);
  if (effect.fogColor.a <= kClearAlpha) effect.SetEnabled(false);
}

ARK_REGISTER_COMPONENT(FogControl, {
  t.Field("FadeSpeed", &FogControl::FadeSpeed);
  t.Field("Rate", &FogControl::Rate);
  t.Field("fog", &FogControl::fog);
  t.Field("cam", &FogControl::cam);
  t.Op("init", &FogControl::init);
})

}  // namespace ark
