#pragma once
// Places the glyphs of a text in a rectangle: line breaks, word wrap, alignment.

#include <string_view>
#include <vector>

#include "engine/ui/ui_font.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace ark {

struct GlyphQuad {
  Rect rect;  // screen pixels
  Vec2 uvBottomLeft{0, 0};
  Vec2 uvTopRight{0, 0};
};

struct TextStyle {
  float pixels = 36;  // em size on screen
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
  float lineSpacing = 1;
};

/// Glyph quads of `text` inside `box` (screen pixels, +y up).
std::vector<GlyphQuad> LayoutText(const Font& font, std::string_view text, const Rect& box,
                                  const TextStyle& style);

}  // namespace ark
