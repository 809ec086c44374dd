/*
 * Keeps the keys, pointers, scroll and gamepad axes that the game reads during a frame. Press,
 * Release and the Pointer calls record both a lasting state (held) and one-frame edges (pressed,
 * released, went down, went up). EndFrame clears the edges and keeps what is held, so it has to
 * run after everything that reads the frame's input.
 */
#include "platform/input.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace ark {
namespace {

// Indexed by the value of Key, so the order must follow the enum; a new key needs its name at the
// same place.
constexpr std::array<std::string_view, static_cast<int>(Key::F12) + 1> kKeyNames = {
    "A",       "B",        "C",         "D",         "E",          "F",           "G",
    "H",       "I",        "J",         "K",         "L",          "M",           "N",
    "O",       "P",        "Q",         "R",         "S",          "T",           "U",
    "V",       "W",        "X",         "Y",         "Z",          "0",           "1",
    "2",       "3",        "4",         "5",         "6",          "7",           "8",
    "9",       "Up",       "Down",      "Left",      "Right",      "Space",       "Enter",
    "Escape",  "Tab",      "Backspace", "LeftShift", "RightShift", "LeftControl", "RightControl",
    "LeftAlt", "RightAlt", "F1",        "F2",        "F3",         "F4",          "F5",
    "F6",      "F7",       "F8",        "F9",        "F10",        "F11",         "F12"};

// The cast matters: tolower is undefined for negative char values. Names of different length
// compare unequal.
bool SameLetters(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
  for (std::size_t i = 0; i < kKeyNames.size(); ++i)
    if (SameLetters(kKeyNames[i], name)) return static_cast<Key>(i);
  return std::nullopt;
}

std::string KeyName(Key key) {
  return std::string(kKeyNames[static_cast<int>(key)]);
}

// Only the change from up to down counts as a press, so a repeated Press of a held key adds
// nothing. A key pressed and released within one frame is in both edge sets.
void Input::Press(Key key) {
  if (held_.insert(key).second) pressed_.insert(key);
}

void Input::Release(Key key) {
  if (held_.erase(key)) released_.insert(key);
}

// The result points into `pointers_`, so it is good only until a pointer is added or erased.
const Pointer* Input::FindPointer(int id) const {
  for (const Pointer& p : pointers_)
    if (p.id == id) return &p;
  return nullptr;
}

Pointer* Input::MutablePointer(int id) {
  return const_cast<Pointer*>(FindPointer(id));
}

bool Input::GetPointerDown() const {
  return std::any_of(pointers_.begin(), pointers_.end(),
                     [](const Pointer& p) { return p.wentDown; });
}

bool Input::GetPointer() const {
  return std::any_of(pointers_.begin(), pointers_.end(), [](const Pointer& p) { return p.held; });
}

bool Input::GetPointerUp() const {
  return std::any_of(pointers_.begin(), pointers_.end(), [](const Pointer& p) { return p.wentUp; });
}

void Input::PointerDown(int id, Vec2 position) {
  last_position_ = position;
  Pointer* p = MutablePointer(id);
  // A second down for a pointer already held only moves it and starts no new press.
  if (p && p->held) {
    p->position = position;
    return;
  }
  if (!p) {
    pointers_.push_back(Pointer{id});
    p = &pointers_.back();
  }
  // A pointer that came up earlier this frame and goes down again starts a new press.
  *p = Pointer{id, position, position, true, true, false};
}

void Input::PointerMove(int id, Vec2 position) {
  last_position_ = position;
  // A pointer that came up stays where it came up for the rest of the frame.
  if (Pointer* p = MutablePointer(id); p && p->held) p->position = position;
}

// An up without a matching down is ignored and leaves the last position alone.
void Input::PointerUp(int id, Vec2 position) {
  Pointer* p = MutablePointer(id);
  if (!p || !p->held) return;
  last_position_ = position;
  p->position = position;
  p->held = false;
  p->wentUp = true;
}

// Triggers run from 0 to 1 and sticks from -1 to 1, so a trigger value of -0.2 becomes 0.
void Input::SetGamepadAxis(GamepadAxis axis, float value) {
  const bool trigger = axis == GamepadAxis::LeftTrigger || axis == GamepadAxis::RightTrigger;
  axes_[static_cast<int>(axis)] = std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
}

void Input::EndFrame() {
  pressed_.clear();
  released_.clear();
  // Lifted pointers stay until here so that the frame can still see `wentUp`, even for a tap that
  // began and ended within it.
  std::erase_if(pointers_, [](const Pointer& p) { return !p.held; });
  for (Pointer& p : pointers_) p.wentDown = false;
  scroll_delta_ = 0;
}

}  // namespace ark
