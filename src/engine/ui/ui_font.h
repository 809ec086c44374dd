#pragma once
// TrueType faces baked into the interface atlas as signed distances (sharp at any size), and
// the metrics to lay out text with them.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/ui_atlas.h"
#include "platform/math.h"

namespace ark {

struct GlyphInfo {
  float advance = 0;  // [Units: atlas px]
  Vec2 offset{0, 0};  // bitmap's top-left from the pen on the baseline, +y up
  Vec2 size{0, 0};    // bitmap size; zero for blanks
  Vec2 uvMin{0, 0};
  Vec2 uvMax{0, 0};
};

class Font {
 public:
  static constexpr float kBasePixels = 48;  // size the glyphs are baked at

  /// Reads a TrueType file and bakes its Latin glyphs into `atlas`; false with `error` naming
  /// the file otherwise.
  bool Load(const std::string& path, UiAtlas& atlas, std::string& error);
  /// The glyph of a code point; '?' for one the face lacks.
  const GlyphInfo& Glyph(char32_t code_point) const;
  float Kerning(char32_t left, char32_t right) const;  // [Units: atlas px]
  float ascent() const { return ascent_; }
  float lineHeight() const { return ascent_ - descent_ + line_gap_; }

 private:
  struct Face;
  std::shared_ptr<Face> face_;
  std::unordered_map<char32_t, GlyphInfo> glyphs_;
  float ascent_ = 0, descent_ = 0, line_gap_ = 0, scale_ = 1;
};

/// Splits UTF-8 into code points; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace ark
