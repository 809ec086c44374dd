#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/registry.h"

namespace ark {

/// Marks a menu panel: controls can open and close it by binding, and keyboard or gamepad
/// focus (MenuFocus) moves between the controls of the topmost open one. Escape runs `back`,
/// or closes the panel when `back` is empty.
class MenuPanel : public Component {
 public:
  std::vector<OperationBinding> back;

  void Open();
  void Close();
  /// What Escape (gamepad B) does on this panel.
  void GoBack();
};

}  // namespace ark
