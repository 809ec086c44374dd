/*
 * Loads a TrueType font, renders a fixed set of its characters as signed distance fields into the
 * shared atlas, and answers glyph and kerning lookups. Metrics are scaled from font units to the
 * base pixel size. The UTF-8 decoder turns text into the code points that these lookups take.
 */
#include "engine/ui/ui_font.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <fstream>
#include <iterator>

namespace ark {
namespace {

constexpr int kPadding = 6;
constexpr unsigned char kOnEdge = 128;
// Values drop by 128 / 6, about 21.3, per pixel, so they go from 128 on the outline to 0 just
// where the padding ends.
constexpr float kDistanceScale = 128.0f / kPadding;

std::vector<char32_t> BakedCodePoints() {
  std::vector<char32_t> points;
  for (char32_t c = 32; c < 127; ++c) points.push_back(c);
  for (char32_t c = 160; c < 256; ++c) points.push_back(c);
  for (char32_t c :
       {U'\u2022', U'\u2026', U'\u20AC', U'\u2605', U'\u2713', U'\u2190', U'\u2192', U'\u2191',
        U'\u2193', U'\u2018', U'\u2019', U'\u201C', U'\u201D', U'\u2013', U'\u2014', U'\uFFFD'})
    points.push_back(c);
  return points;
}

}  // namespace

struct Font::Face {
  // stb_truetype keeps a pointer into these bytes instead of a copy, so they must stay in place as
  // long as the info is used.
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
};

bool Font::Load(const std::string& path, UiAtlas& atlas, std::string& error) {
  auto face = std::make_shared<Face>();
  std::ifstream file(path, std::ios::binary);
  face->data.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  // A file that can't be opened reads as empty, so this check covers it too.
  if (face->data.empty() || !stbtt_InitFont(&face->info, face->data.data(), 0)) {
    error = "font '" + path + "' is missing or not a TrueType file";
    return false;
  }
  scale_ = stbtt_ScaleForPixelHeight(&face->info, kBasePixels);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&face->info, &ascent, &descent, &gap);
  ascent_ = static_cast<float>(ascent) * scale_;
  descent_ = static_cast<float>(descent) * scale_;
  line_gap_ = static_cast<float>(gap) * scale_;
  for (char32_t cp : BakedCodePoints()) {
    const int index = stbtt_FindGlyphIndex(&face->info, static_cast<int>(cp));
    // Index 0 is the font's missing-glyph shape. It is accepted for the question mark alone, which
    // Glyph falls back on.
    if (index == 0 && cp != U'?') continue;
    GlyphInfo g;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&face->info, index, &advance, &bearing);
    g.advance = static_cast<float>(advance) * scale_;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* sdf = stbtt_GetGlyphSDF(&face->info, scale_, index, kPadding, kOnEdge,
                                           kDistanceScale, &w, &h, &xoff, &yoff);
    // A space has no outline and so no bitmap; it is still stored below with its advance and no
    // size.
    if (sdf && atlas.Add(sdf, w, h, g.uvMin, g.uvMax)) {
      // stb_truetype counts y downwards from the baseline, hence the changed sign.
      g.offset = {static_cast<float>(xoff), static_cast<float>(-yoff)};
      g.size = {static_cast<float>(w), static_cast<float>(h)};
    }
    stbtt_FreeSDF(sdf, nullptr);
    glyphs_[cp] = g;
  }
  face_ = std::move(face);
  return true;
}

const GlyphInfo& Font::Glyph(char32_t code_point) const {
  static const GlyphInfo blank;
  if (auto it = glyphs_.find(code_point); it != glyphs_.end()) return it->second;
  if (auto it = glyphs_.find(U'?'); it != glyphs_.end()) return it->second;
  return blank;
}

float Font::Kerning(char32_t left, char32_t right) const {
  if (!face_) return 0;
  return static_cast<float>(stbtt_GetCodepointKernAdvance(&face_->info, static_cast<int>(left),
                                                          static_cast<int>(right))) *
         scale_;
}

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int extra = lead < 0x80           ? 0
                      : (lead >> 5) == 0x6  ? 1
                      : (lead >> 4) == 0xE  ? 2
                      : (lead >> 3) == 0x1E ? 3
                                            : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload bits. For E2 82 AC, extra is 2 and the mask 0x0F, so
    // the value grows from 0x2 to 0x82 to 0x20AC, the euro sign.
    char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      ok = ok && (next & 0xC0) == 0x80;
      cp = (cp << 6) | (next & 0x3F);
    }
    out.push_back(ok ? cp : U'\uFFFD');
    // After a broken sequence only the lead byte is skipped, so a valid character starting right
    // behind it is still decoded.
    i += ok ? static_cast<std::size_t>(extra) + 1 : 1;
  }
  return out;
}

}  // namespace ark
