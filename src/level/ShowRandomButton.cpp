/*
 * Keeps a random child visible through a coroutine that starts itself anew at the end of each
 * cycle. The first draw hides nothing beforehand, so children already active stay visible until
 * the first cycle ends.
 */
#include "level/ShowRandomButton.h"

#include "platform/game_object.h"
#include "platform/random.h"
#include "platform/registry.h"
#include "platform/transform.h"

namespace ark {

namespace {
constexpr float kCycleSeconds = 4.5f;
}

void ShowRandomButton::Start() {
  ShowRandomChild();
  StartCoroutine(OffChild());
}

Task ShowRandomButton::OffChild() {
  co_await Seconds{kCycleSeconds};
  for (Transform* child : transform().children()) child->gameObject().SetActive(false);
  ShowRandomChild();
  StartCoroutine(OffChild());
}

void ShowRandomButton::ShowRandomChild() {
  const int count = transform().childCount();
  // Without children there is nothing to draw, but the cycle keeps running.
  if (count == 0) return;
  transform().GetChild(random().Range(0, count))->gameObject().SetActive(true);
}

ARK_REGISTER_COMPONENT(ShowRandomButton, { t.Op("OffChild", &ShowRandomButton::OffChild); })

}  // namespace ark
