/*
 * Turns a UTF-8 string into textured glyph rectangles in screen pixels. LayoutText decodes the
 * text, has it cut into lines at newlines and, when wrapping, at spaces, then places each line by
 * the anchor's row and column. Breaking works in atlas px, and only the placing step multiplies by
 * the scale `s`. Measuring and placing add up the same advances and kerning, so a line's stored
 * width matches where its glyphs end up.
 */
#include "engine/ui/ui_text_layout.h"

#include <algorithm>

namespace ark {
namespace {

struct Line {
  std::u32string text;
  float width = 0;  // [Units: atlas px]
};

float Measure(const Font& font, std::u32string_view text) {
  float width = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    width += font.Glyph(text[i]).advance;
    if (i + 1 < text.size()) width += font.Kerning(text[i], text[i + 1]);
  }
  return width;
}

// Breaks one paragraph at spaces so that each line fits `limit` (atlas px); a word longer
// than the limit stands on a line of its own.
void Wrap(const Font& font, std::u32string_view paragraph, float limit, std::vector<Line>& lines) {
  Line line;
  std::size_t start = 0;
  // `<=` lets an empty paragraph through once, so a blank line still takes up its height.
  while (start <= paragraph.size()) {
    std::size_t end = paragraph.find(U' ', start);
    if (end == std::u32string_view::npos) end = paragraph.size();
    const std::u32string_view word = paragraph.substr(start, end - start);
    std::u32string candidate =
        line.text.empty() ? std::u32string(word) : line.text + U' ' + std::u32string(word);
    const float width = Measure(font, candidate);
    // With glyphs and spaces 1 wide and a limit of 5, "aa bb cc" becomes "aa bb" and "cc"; the
    // space at the break is dropped.
    if (width > limit && !line.text.empty()) {
      lines.push_back(line);
      line = {std::u32string(word), Measure(font, word)};
    } else {
      line = {std::move(candidate), width};
    }
    start = end + 1;
  }
  lines.push_back(line);
}

std::vector<Line> BreakLines(const Font& font, std::u32string_view text, float limit, bool wrap) {
  std::vector<Line> lines;
  std::size_t start = 0;
  while (true) {
    // A missing newline (npos) is clamped to the end of the text; a trailing newline yields one
    // more, empty line.
    const std::size_t end = std::min(text.find(U'\n', start), text.size());
    const std::u32string_view paragraph = text.substr(start, end - start);
    if (wrap)
      Wrap(font, paragraph, limit, lines);
    else
      lines.push_back({std::u32string(paragraph), Measure(font, paragraph)});
    if (end >= text.size()) break;
    start = end + 1;
  }
  return lines;
}

// Relies on TextAnchor being numbered row by row, three to a row: value 5 gives column 2 here and
// 1 in Row.
int Column(TextAnchor a) {
  return static_cast<int>(a) % 3;
}  // 0 left, 1 centre, 2 right
int Row(TextAnchor a) {
  return static_cast<int>(a) / 3;
}  // 0 upper, 1 middle, 2 lower

}  // namespace

std::vector<GlyphQuad> LayoutText(const Font& font, std::string_view utf8, const Rect& box,
                                  const TextStyle& style) {
  std::vector<GlyphQuad> quads;
  if (style.pixels <= 0) return quads;
  const float s = style.pixels / Font::kBasePixels;
  const std::vector<Line> lines = BreakLines(font, DecodeUtf8(utf8), box.size().x / s, style.wrap);
  const float line_height = font.lineHeight() * s * style.lineSpacing;
  const float total = line_height * static_cast<float>(lines.size());
  // In a box from y 0 to 100, three lines of height 20 total 60, so the top is 100 for upper, 80
  // for middle and 60 for lower. Text taller than the box runs past it.
  float top = box.max.y;
  if (Row(style.alignment) == 1) top = box.center().y + total * 0.5f;
  if (Row(style.alignment) == 2) top = box.min.y + total;
  float baseline = top - font.ascent() * s;
  for (const Line& line : lines) {
    float pen = box.min.x;
    if (Column(style.alignment) == 1) pen = box.center().x - line.width * s * 0.5f;
    if (Column(style.alignment) == 2) pen = box.max.x - line.width * s;
    for (std::size_t i = 0; i < line.text.size(); ++i) {
      const GlyphInfo& g = font.Glyph(line.text[i]);
      // A glyph of no width makes no quad but still moves the pen.
      if (g.size.x > 0) {
        const Vec2 top_left{pen + g.offset.x * s, baseline + g.offset.y * s};
        quads.push_back(
            {{{top_left.x, top_left.y - g.size.y * s}, {top_left.x + g.size.x * s, top_left.y}},
             {g.uvMin.x, g.uvMax.y},
             {g.uvMax.x, g.uvMin.y}});  // atlas rows run down
      }
      pen += g.advance * s;
      if (i + 1 < line.text.size()) pen += font.Kerning(line.text[i], line.text[i + 1]) * s;
    }
    baseline -= line_height;
  }
  return quads;
}

}  // namespace ark
