/*
 * Does the arithmetic of canvas scaling and slider values, and registers the interface's
 * components with their fields by name. A new slider value is checked, clamped and stored before
 * its bindings run, and replaces the argument of those whose operation takes a float.
 */
#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace ark {
namespace {

// The operation a binding names, to learn whether it takes the slider's value.
const OperationInfo* BoundOperation(const OperationBinding& binding) {
  GameObject* object = binding.target.get();
  if (!object) return nullptr;
  for (const auto& c : object->components()) {
    const TypeInfo* type = c->type();
    // A binding without a component name matches every type, so the first component in the
    // object's order that has the operation wins.
    if (!type || (!binding.component.empty() && type->name != binding.component)) continue;
    if (const OperationInfo* op = type->FindOperation(binding.operation)) return op;
  }
  return nullptr;
}

}  // namespace

float Canvas::ScaleFor(Vec2 screen) const {
  // Sizes below 1 are raised to 1, so that neither the divisions nor the logarithms below meet
  // zero.
  const Vec2 reference = glm::max(referenceResolution, Vec2(1));
  const float match = Clamp01(matchWidthOrHeight);
  const float log_width = std::log2(std::max(screen.x, 1.0f) / reference.x);
  const float log_height = std::log2(std::max(screen.y, 1.0f) / reference.y);
  // Blending logarithms lets opposite ratios cancel. With a 1000 by 1000 reference, a 2000 by 500
  // screen and a match of 0.5, the logarithms are 1 and -1, the blend is 0 and the scale 1;
  // averaging the ratios themselves would give 1.25.
  return std::exp2(log_width + (log_height - log_width) * match);
}

float Slider::normalizedValue() const {
  // Equal limits would divide by zero. Reversed limits work: from 10 to 0, a value of 4 gives -6 /
  // -10 = 0.6.
  if (maxValue == minValue) return 0;
  return Clamp01((value - minValue) / (maxValue - minValue));
}

void Slider::SetValue(float new_value) {
  // NaN would pass through std::clamp unchanged, so it is refused, as is infinity, before anything
  // is stored.
  if (!std::isfinite(new_value)) {
    LogError("value is not a number; it stays " + std::to_string(value) + ".");
    return;
  }
  // std::clamp needs its lower bound first, so reversed limits are put in order.
  const float clamped =
      std::clamp(new_value, std::min(minValue, maxValue), std::max(minValue, maxValue));
  // An unchanged value calls no handlers, which also stops a handler that sets the same value
  // again from recursing.
  if (clamped == value) return;
  value = clamped;
  const std::vector<OperationBinding> bindings = onValueChanged;  // a handler may rebind
  for (OperationBinding binding : bindings) {
    const OperationInfo* op = BoundOperation(binding);
    // Reads the member rather than the clamped local, so that bindings after a handler that
    // changed the value again get the newest one.
    if (op && op->arg == ArgKind::Float) binding.arg = value;
    binding.Invoke();
  }
}

ARK_REGISTER_COMPONENT(RectTransform, {
  t.Field("anchorMin", &RectTransform::anchorMin);
  t.Field("anchorMax", &RectTransform::anchorMax);
  t.Field("pivot", &RectTransform::pivot);
  t.Field("anchoredPosition", &RectTransform::anchoredPosition);
  t.Field("sizeDelta", &RectTransform::sizeDelta);
})

ARK_REGISTER_COMPONENT(Canvas, {
  t.Field("referenceResolution", &Canvas::referenceResolution);
  t.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
  t.Field("sortingOrder", &Canvas::sortingOrder);
})

ARK_REGISTER_COMPONENT(Image, {
  t.Field("color", &Image::color);
  t.Field("sprite", &Image::sprite);
  t.Field("texture", &Image::texture);
  t.Field("cornerRadius", &Image::cornerRadius);
  t.Enum("type", &Image::type, {"Simple", "Filled"});
  t.Enum("fillMethod", &Image::fillMethod, {"Horizontal", "Vertical", "Radial360"});
  t.Field("fillAmount", &Image::fillAmount);
  t.Field("fillOrigin", &Image::fillOrigin);
  t.Field("fillClockwise", &Image::fillClockwise);
  t.Field("raycastTarget", &Image::raycastTarget);
})

ARK_REGISTER_COMPONENT(Slider, {
  t.Field("value", &Slider::value);
  t.Field("minValue", &Slider::minValue);
  t.Field("maxValue", &Slider::maxValue);
  t.Field("interactable", &Slider::interactable);
  t.Field("fillRect", &Slider::fillRect);
  t.Field("handleRect", &Slider::handleRect);
  t.Field("onValueChanged", &Slider::onValueChanged);
  t.Op("SetValue", &Slider::SetValue);
})

ARK_REGISTER_COMPONENT(CanvasGroup, {
  t.Field("alpha", &CanvasGroup::alpha);
  t.Field("interactable", &CanvasGroup::interactable);
  t.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
})

ARK_REGISTER_COMPONENT(ScrollRect, {
  t.Field("content", &ScrollRect::content);
  t.Field("verticalNormalizedPosition", &ScrollRect::verticalNormalizedPosition);
  t.Field("clip", &ScrollRect::clip);
  t.Field("scrollSensitivity", &ScrollRect::scrollSensitivity);
})

ARK_REGISTER_COMPONENT(VerticalLayoutGroup, {
  t.Field("padding", &VerticalLayoutGroup::padding);
  t.Field("spacing", &VerticalLayoutGroup::spacing);
  t.Field("controlChildWidth", &VerticalLayoutGroup::controlChildWidth);
  t.Field("fitContentHeight", &VerticalLayoutGroup::fitContentHeight);
})

ARK_REGISTER_COMPONENT(GridLayoutGroup, {
  t.Field("padding", &GridLayoutGroup::padding);
  t.Field("cellSize", &GridLayoutGroup::cellSize);
  t.Field("spacing", &GridLayoutGroup::spacing);
  t.Field("columns", &GridLayoutGroup::columns);
  t.Field("fitContentHeight", &GridLayoutGroup::fitContentHeight);
})

}  // namespace ark
