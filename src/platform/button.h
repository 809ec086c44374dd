#pragma once
// A pressable control. Pressing fires the operations bound to it in the scene file, then the
// listeners added in code. The interface widgets (platform/ui.h) hit-test it through its
// RectTransform, tint its Image while it is held or not interactable, and press it when a
// pointer that went down on it comes up on it.

#include <functional>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/operation_binding.h"

namespace ark {

class Button : public Component {
 public:
  bool interactable = true;
  std::vector<OperationBinding> onClick;
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};      ///< tint while held
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};  ///< tint while not interactable
  /// Held through another device (a key that does the same): tinted as if pressed, without
  /// counting as pressed.
  bool keyHeld = false;

  /// Fires the control; refused (false, nothing runs) when it is not active and enabled or
  /// not interactable.
  bool Press();
  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }

  /// True while a pointer that went down on the control is held on it.
  bool isPressed() const { return holds_ > 0; }
  /// The tint its image is drawn with now.
  Color tint() const;
  /// Pointer tracking, called by the interface widgets.
  void BeginHold() { ++holds_; }
  void EndHold() {
    if (holds_ > 0) --holds_;
  }

 private:
  std::vector<std::function<void()>> listeners_;
  int holds_ = 0;
};

}  // namespace ark
