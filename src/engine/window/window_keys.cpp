/*
 * Translates SDL codes into the game's keys and axes by plain lookup, without any state. Codes
 * that have no counterpart give nullopt, which callers take as "ignore this event". Controller
 * buttons become ordinary keys, so game code that reads keys works with a controller too.
 */
#include "engine/window/window_keys.h"

namespace ark {

// Scancodes name positions on the keyboard, not printed letters, so movement keys stay in place on
// other layouts. The three ranges rely on both enums being contiguous: SDL_SCANCODE_C is 2 past A
// and gives Key::A + 2.
std::optional<Key> KeyFromScancode(SDL_Scancode code) {
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
    return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
    return static_cast<Key>(static_cast<int>(Key::Num1) + (code - SDL_SCANCODE_1));
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
    return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDL_SCANCODE_F1));
  switch (code) {
    // SDL puts 0 after 9, outside the range handled above.
    case SDL_SCANCODE_0:
      return Key::Num0;
    case SDL_SCANCODE_UP:
      return Key::Up;
    case SDL_SCANCODE_DOWN:
      return Key::Down;
    case SDL_SCANCODE_LEFT:
      return Key::Left;
    case SDL_SCANCODE_RIGHT:
      return Key::Right;
    case SDL_SCANCODE_SPACE:
      return Key::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return Key::Enter;
    case SDL_SCANCODE_ESCAPE:
    // Android's back button arrives as this code.
    case SDL_SCANCODE_AC_BACK:
      return Key::Escape;
    case SDL_SCANCODE_TAB:
      return Key::Tab;
    case SDL_SCANCODE_BACKSPACE:
      return Key::Backspace;
    case SDL_SCANCODE_LSHIFT:
      return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT:
      return Key::RightShift;
    case SDL_SCANCODE_LCTRL:
      return Key::LeftControl;
    case SDL_SCANCODE_RCTRL:
      return Key::RightControl;
    case SDL_SCANCODE_LALT:
      return Key::LeftAlt;
    case SDL_SCANCODE_RALT:
      return Key::RightAlt;
    default:
      return std::nullopt;
  }
}

// B and Back both give Escape. Buttons without a case, such as the stick clicks, give nothing.
std::optional<Key> KeyFromControllerButton(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return Key::Space;
    case SDL_CONTROLLER_BUTTON_B:
      return Key::Escape;
    case SDL_CONTROLLER_BUTTON_X:
      return Key::E;
    case SDL_CONTROLLER_BUTTON_Y:
      return Key::Q;
    case SDL_CONTROLLER_BUTTON_START:
      return Key::Enter;
    case SDL_CONTROLLER_BUTTON_BACK:
      return Key::Escape;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return Key::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return Key::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return Key::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return Key::Right;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return Key::LeftShift;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return Key::RightShift;
    default:
      return std::nullopt;
  }
}

// Only names the axis; scaling the value and turning the y direction are left to the caller.
std::optional<GamepadAxis> AxisFromController(Uint8 axis) {
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      return GamepadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY:
      return GamepadAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX:
      return GamepadAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY:
      return GamepadAxis::RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      return GamepadAxis::LeftTrigger;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      return GamepadAxis::RightTrigger;
    default:
      return std::nullopt;
  }
}

}  // namespace ark
