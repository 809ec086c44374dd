#pragma once
// A pressable control. Pressing fires the operations bound to it in the scene file, then the
// listeners added in code. Drawing and hit-testing come from the interface widgets.

#include <functional>
#include <vector>

#include "platform/component.h"
#include "platform/registry.h"

namespace ark {

class Button : public Component {
 public:
  bool interactable = true;
  std::vector<OperationBinding> onClick;

  /// Fires the control; refused (false, nothing runs) when it is not active and enabled or
  /// not interactable.
  bool Press();
  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }

 private:
  std::vector<std::function<void()>> listeners_;
};

}  // namespace ark
