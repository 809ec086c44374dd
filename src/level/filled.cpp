/*
 * Animates a fill bar by advancing a percent counter and the image's fill together each frame
 * until the counter reaches the target.
 */
#include "level/filled.h"

#include "platform/game_object.h"
#include "platform/registry.h"
#include "platform/transform.h"
#include "platform/ui.h"

namespace ark {

namespace {
constexpr float kPercentPerSecond = 60;
}

void filled::OnEnable() {
  Transform* child = transform().GetChild(0);
  image = child ? child->gameObject().GetComponent<Image>() : nullptr;
  if (!image) LogError("the first child holds no image; the bar shows nothing");
}

void filled::OnDisable() {
  SetFill(0);
  // endpoint is kept, so enabling the bar again replays the same growth from empty.
  stratpoint = 0;
}

void filled::Update() {
  if (stratpoint >= endpoint) return;
  const float growth = time().deltaTime() * kPercentPerSecond;
  stratpoint += growth;
  // Growth is in percent, the fill a fraction: a 0.02 s frame adds 1.2 to stratpoint and 0.012
  // here.
  if (Image* bar = image.get()) bar->fillAmount += growth / 100;
}

void filled::SetEndpoint(int target) {
  stratpoint = 0;
  endpoint = static_cast<float>(target);
  SetFill(0);
}

void filled::SetFill(float amount) const {
  if (Image* bar = image.get()) bar->fillAmount = amount;
}

ARK_REGISTER_COMPONENT(filled, {
  t.Field("stratpoint", &filled::stratpoint);
  t.Field("endpoint", &filled::endpoint);
  t.Field("image", &filled::image);
  t.Op("SetEndpoint", &filled::SetEndpoint);
})

}  // namespace ark
