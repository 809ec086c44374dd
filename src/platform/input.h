#pragma once
// Keyboard state for one frame. The host feeds it from the window's events; tests and the
// scenario runner press and release keys directly.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace ark {

enum class Key {
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  Up, Down, Left, Right, Space, Enter, Escape, Tab, Backspace,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};

/// "W", "Space", "LeftShift", "Up", "1", ... (case-insensitive); nullopt for an unknown name.
std::optional<Key> KeyFromName(std::string_view name);
std::string KeyName(Key key);

class Input {
 public:
  /// True during the frame in which the key went down.
  bool GetKeyDown(Key key) const { return pressed_.contains(key); }
  bool GetKey(Key key) const { return held_.contains(key); }
  bool GetKeyUp(Key key) const { return released_.contains(key); }

  void Press(Key key);
  void Release(Key key);
  /// Called by the world at the end of each frame: "this frame" events are over.
  void EndFrame();

 private:
  std::unordered_set<Key> held_;
  std::unordered_set<Key> pressed_;
  std::unordered_set<Key> released_;
};

}  // namespace ark
