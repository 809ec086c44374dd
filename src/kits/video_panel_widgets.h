#pragma once
// Building blocks for the kits' full-screen panels (video, mediation debugger, loading
// screen), made in code so that they need no content files.

#include <string>

#include "platform/button.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace ark {
class GameObject;
class World;
}  // namespace ark

namespace ark::kit_widgets {

/// A root object with a Canvas drawn above the scene's canvases (`sorting_order`), kept
/// across scene loads so that a load under way does not tear it down.
GameObject& Overlay(World& world, std::string name, int sorting_order);
/// A child of `parent` placed between anchors (fractions of the parent's rectangle).
GameObject& Area(GameObject& parent, std::string name, Vec2 anchor_min, Vec2 anchor_max);
Image& Fill(GameObject& object, Color color);
Text& Label(GameObject& object, std::string text, int font_size, TextAnchor alignment);
/// A plain control with a caption.
Button& TextButton(GameObject& parent, std::string name, std::string caption, Vec2 anchor_min,
                   Vec2 anchor_max);

}  // namespace ark::kit_widgets
