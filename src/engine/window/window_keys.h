#pragma once
// SDL key and controller button codes in the game's terms.

#include <SDL.h>

#include <optional>

#include "platform/input.h"

namespace ark {

std::optional<Key> KeyFromScancode(SDL_Scancode code);
/// Controller buttons arrive as keys: A Space, B Escape, X E, Y Q, Start Enter, Back Escape,
/// the pad as the arrow keys, shoulders as the shift keys.
std::optional<Key> KeyFromControllerButton(Uint8 button);
std::optional<GamepadAxis> AxisFromController(Uint8 axis);

}  // namespace ark
