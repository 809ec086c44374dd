// The on-screen stick: follows the pointer that went down on it until that pointer lifts.

#include <algorithm>
#include <vector>

#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/registry.h"
#include "platform/ui.h"
#include "platform/walker.h"

namespace ark {
namespace {

// Enabled joysticks of every world, in the order they were enabled.
std::vector<VirtualJoystick*>& LiveJoysticks() {
  static std::vector<VirtualJoystick*> live;
  return live;
}

// Half the shorter side of the widget on screen: a full push [Units: px].
float Reach(const Rect& rect) {
  return std::max(std::min(rect.size().x, rect.size().y) / 2, 1.0f);
}

}  // namespace

VirtualJoystick* VirtualJoystick::Active(const World& world) {
  for (VirtualJoystick* stick : LiveJoysticks())
    if (&stick->world() == &world) return stick;
  return nullptr;
}

void VirtualJoystick::OnEnable() {
  LiveJoysticks().push_back(this);
}

void VirtualJoystick::OnDisable() {
  std::erase(LiveJoysticks(), this);
  Release();
}

void VirtualJoystick::Update() {
  const auto* rect = gameObject().GetComponent<RectTransform>();
  if (!rect) return;
  const Rect& area = rect->screenRect();
  const Input& in = input();
  if (pointer_ < 0)
    for (const Pointer& p : in.pointers())
      if (p.wentDown && area.Contains(p.position)) {
        pointer_ = p.id;
        break;
      }
  if (pointer_ < 0) return;
  const Pointer* held = in.FindPointer(pointer_);
  if (!held || !held->held) {
    Release();
    return;
  }
  Vec2 drag = (held->position - area.center()) / Reach(area);
  const float length = glm::length(drag);
  if (length > 1) drag /= length;
  value_ = length < deadZone ? Vec2(0) : drag;
  PlaceKnob();
}

void VirtualJoystick::Release() {
  pointer_ = -1;
  value_ = Vec2(0);
  PlaceKnob();
}

void VirtualJoystick::PlaceKnob() {
  RectTransform* handle = knob.get();
  const auto* rect = gameObject().GetComponent<RectTransform>();
  if (!handle || !rect) return;
  const auto* canvas = gameObject().GetComponentInParent<Canvas>();
  const float scale = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1;
  handle->anchoredPosition = value_ * Reach(rect->screenRect()) / scale;
}

ARK_REGISTER_COMPONENT(VirtualJoystick, {
  t.Field("knob", &VirtualJoystick::knob);
  t.Field("deadZone", &VirtualJoystick::deadZone);
})

}  // namespace ark
