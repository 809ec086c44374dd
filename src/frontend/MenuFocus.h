#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/input.h"
#include "platform/math.h"

namespace ark {

class Button;
class Image;
class MenuPanel;

/// Plays the menu without a pointer: the arrow keys (or the gamepad's d-pad) move a visible
/// focus between the controls of the topmost open panel, Enter or Space (gamepad A) presses the
/// focused control, Escape (gamepad B) runs the panel's way back. The focused control is drawn
/// lighter and slightly larger.
class MenuFocus : public Component {
 public:
  static constexpr float kFocusScale = 1.08f;

  void Update() override;
  void OnDisable() override;

  /// The focused control; nullptr before the first arrow key or after its panel changed.
  Button* focused() const { return focused_.get(); }

 private:
  MenuPanel* TopmostPanel() const;
  std::vector<Button*> Controls(const MenuPanel& panel) const;
  Button* Neighbour(const std::vector<Button*>& controls, Button& from, Vec2 direction) const;
  void Move(Vec2 direction, const std::vector<Button*>& controls);
  void Focus(Button* button);
  void Unfocus();

  Handle<Button> focused_;
  Color focused_color_{1, 1, 1, 1};
  Vec3 focused_scale_{1, 1, 1};
};

}  // namespace ark
