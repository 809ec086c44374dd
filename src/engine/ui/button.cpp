/*
 * Runs a button's bindings and then its listeners when it is pressed, picks its tint from its
 * state, and registers its fields and press operation by name.
 */
#include "platform/button.h"

#include "platform/registry.h"

namespace ark {

bool Button::Press() {
  if (!isActiveAndEnabled() || !interactable) return false;
  // Copies: a handler may switch screens, rebind this control or destroy it.
  const std::vector<OperationBinding> bindings = onClick;
  const auto listeners = listeners_;
  for (const OperationBinding& binding : bindings) binding.Invoke();
  for (const auto& listener : listeners) listener();
  return true;
}

Color Button::tint() const {
  // Tested first, so a button made non-interactable while held shows the disabled colour at once.
  if (!interactable) return disabledColor;
  if (isPressed() || keyHeld) return pressedColor;
  return Color{};
}

ARK_REGISTER_COMPONENT(Button, {
  t.Field("interactable", &Button::interactable);
  t.Field("onClick", &Button::onClick);
  t.Field("pressedColor", &Button::pressedColor);
  t.Field("disabledColor", &Button::disabledColor);
  t.Op("Press", &Button::Press);
})

}  // namespace ark
