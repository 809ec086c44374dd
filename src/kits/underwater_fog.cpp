// The underwater fog as a full-screen tint on an overlay canvas of its own.

#include "platform/cameras.h"
#include "platform/game_object.h"
#include "platform/registry.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace ark {

// Null before Awake has made the overlay and again once that object is gone, so callers test the
// result.
Image* UnderWaterFog::overlay() const {
  GameObject* object = overlay_.get();
  return object ? object->GetComponent<Image>() : nullptr;
}

// Builds the overlay once and leaves it hidden; OnEnable is what shows it. The sorting order is
// read only here, so a later change to that field has no effect on the canvas.
void UnderWaterFog::Awake() {
  GameObject& object = world().CreateObject("UnderWaterFog Overlay", &transform());
  object.AddComponent<Canvas>().sortingOrder = sortingOrder;
  auto& image = object.AddComponent<Image>();
  image.color = fogColor;
  image.raycastTarget = false;  // the tint never takes presses meant for the HUD
  overlay_ = &object;
  Show(false);
}

void UnderWaterFog::OnEnable() {
  if (Image* image = overlay()) image->color = fogColor;
  Show(true);
}

void UnderWaterFog::OnDisable() {
  Show(false);
}

// Copies the colour every frame, so that a change to fogColor while the fog is on shows at once.
void UnderWaterFog::LateUpdate() {
  if (Image* image = overlay()) image->color = fogColor;
}

void UnderWaterFog::OnDestroy() {
  if (GameObject* object = overlay_.get()) world().Destroy(*object);
}

void UnderWaterFog::Show(bool shown) const {
  if (GameObject* object = overlay_.get()) object->SetActive(shown);
}

ARK_REGISTER_COMPONENT(UnderWaterFog, {
  t.Field("fogColor", &UnderWaterFog::fogColor);
  t.Field("height", &UnderWaterFog::height);
  t.Field("sortingOrder", &UnderWaterFog::sortingOrder);
})

}  // namespace ark
