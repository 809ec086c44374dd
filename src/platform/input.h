#pragma once
// Input state for one frame: keyboard, pointers (mouse and touches), tilt and a gamepad. The
// host feeds it from the window's events; tests and the scenario runner press and release keys
// and pointers directly.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/math.h"

namespace ark {

enum class Key {
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Num0,
  Num1,
  Num2,
  Num3,
  Num4,
  Num5,
  Num6,
  Num7,
  Num8,
  Num9,
  Up,
  Down,
  Left,
  Right,
  Space,
  Enter,
  Escape,
  Tab,
  Backspace,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  LeftAlt,
  RightAlt,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
};

/// "W", "Space", "LeftShift", "Up", "1", ... (case-insensitive); nullopt for an unknown name.
std::optional<Key> KeyFromName(std::string_view name);
std::string KeyName(Key key);

/// A mouse (id 0) or a finger on the screen (ids from 1). Positions are screen pixels from the
/// bottom-left corner, +y up.
struct Pointer {
  int id = 0;
  Vec2 position{0, 0};
  Vec2 pressPosition{0, 0};  ///< where it went down
  bool held = false;         ///< down now
  bool wentDown = false;     ///< went down during this frame
  bool wentUp = false;       ///< came up during this frame
};

enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };

class Input {
 public:
  /// True during the frame in which the key went down.
  bool GetKeyDown(Key key) const { return pressed_.contains(key); }
  bool GetKey(Key key) const { return held_.contains(key); }
  bool GetKeyUp(Key key) const { return released_.contains(key); }

  void Press(Key key);
  void Release(Key key);

  // Pointers. A press and release within one frame still shows both edges in that frame.
  /// Pointers that are down now or came up during this frame, in the order they went down.
  const std::vector<Pointer>& pointers() const { return pointers_; }
  /// The pointer with this id; nullptr when it is neither down nor came up this frame.
  const Pointer* FindPointer(int id) const;
  /// Position of the pointer that moved last (the mouse hovers without being down).
  Vec2 pointerPosition() const { return last_position_; }
  bool GetPointerDown() const;  ///< some pointer went down this frame
  bool GetPointer() const;      ///< some pointer is down
  bool GetPointerUp() const;    ///< some pointer came up this frame
  /// A second PointerDown for a held id is treated as a move; PointerUp for an id that is not
  /// down is ignored.
  void PointerDown(int id, Vec2 position);
  void PointerMove(int id, Vec2 position);
  void PointerUp(int id, Vec2 position);
  /// Mouse wheel steps this frame (positive = away from the user).
  float scrollDelta() const { return scroll_delta_; }
  void AddScroll(float steps) { scroll_delta_ += steps; }

  // Tilt: gravity in the device's frame, in g; lying flat reads (0, 0, -1), tilting to the
  // right gives positive x.
  Vec3 acceleration() const { return acceleration_; }
  void SetAcceleration(Vec3 g) { acceleration_ = g; }

  // Gamepad. Sticks -1..1 (+x right, +y up), triggers 0..1; its buttons arrive as keys.
  float GetGamepadAxis(GamepadAxis axis) const { return axes_[static_cast<int>(axis)]; }
  void SetGamepadAxis(GamepadAxis axis, float value);
  bool gamepadConnected() const { return gamepad_connected_; }
  void SetGamepadConnected(bool connected) { gamepad_connected_ = connected; }

  /// Called by the world at the end of each frame: "this frame" events are over.
  void EndFrame();

 private:
  Pointer* MutablePointer(int id);

  std::vector<Pointer> pointers_;
  Vec2 last_position_{0, 0};
  float scroll_delta_ = 0;
  Vec3 acceleration_{0, 0, -1};
  float axes_[6] = {0, 0, 0, 0, 0, 0};
  bool gamepad_connected_ = false;

  std::unordered_set<Key> held_;
  std::unordered_set<Key> pressed_;
  std::unordered_set<Key> released_;
};

}  // namespace ark
