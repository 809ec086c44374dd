/*
 * Walks the laid-out elements in order and writes each image or glyph as triangles into one flat
 * vertex list, cut into batches where the texture or clip rectangle changes. An image or glyph is
 * first reduced to a Surface, which the Writer turns into vertices. Begin has to run before any
 * point is written, because every point is counted into the last batch. Mode, radius and position
 * within the rectangle travel in each vertex, so sprites, rounded boxes and text can share a
 * batch.
 */
#include "engine/ui/ui_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/ui/ui_text_layout.h"

namespace ark {
namespace {

Color Multiply(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// The comparisons are strict, so rectangles that only touch along an edge do not overlap.
bool Overlaps(const Rect& a, const Rect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// What one image draws: its full rectangle and texture coordinates, and how.
struct Surface {
  Rect rect;
  Vec2 uv_min{0, 0}, uv_max{1, 1};
  Color color;
  UiMode mode = UiMode::Sprite;
  float radius = 0;
};

class Writer {
 public:
  Writer(UiMesh& mesh) : mesh_(mesh) {}

  // Only the last batch is a candidate for reuse, which keeps the drawing order: going back to an
  // earlier one would draw this element below those written since. A new batch starts at the
  // current vertex count with a count of 0, which Point raises.
  void Begin(const std::string& texture, const Rect& clip) {
    if (!mesh_.batches.empty()) {
      const UiBatch& last = mesh_.batches.back();
      if (last.texture == texture && last.clip.min == clip.min && last.clip.max == clip.max) return;
    }
    mesh_.batches.push_back({static_cast<int>(mesh_.vertices.size()), 0, texture, clip});
  }

  // A point of the surface at `p`, with texture coordinates following the position.
  void Point(const Surface& s, Vec2 p) {
    // The floor keeps a rectangle without width or height from dividing by zero.
    const Vec2 size = glm::max(s.rect.size(), Vec2(1e-6f));
    const Vec2 t = (p - s.rect.min) / size;
    // Everything is measured against the full rectangle, not the part being drawn, so a
    // half-filled image shows half of its picture instead of a squeezed whole.
    mesh_.vertices.push_back({p, glm::mix(s.uv_min, s.uv_max, t), s.color, p - s.rect.center(),
                              s.rect.size() * 0.5f, s.radius, static_cast<float>(s.mode)});
    ++mesh_.batches.back().count;
  }

  void Quad(const Surface& s, const Rect& part) {
    const Vec2 a = part.min, c = part.max, b{c.x, a.y}, d{a.x, c.y};
    for (Vec2 p : {a, b, c, a, c, d}) Point(s, p);
  }

  // Takes the rim as an open line: n points give n - 1 triangles, and fewer than two points give
  // none.
  void Fan(const Surface& s, Vec2 center, const std::vector<Vec2>& rim) {
    for (std::size_t i = 0; i + 1 < rim.size(); ++i) {
      Point(s, center);
      Point(s, rim[i]);
      Point(s, rim[i + 1]);
    }
  }

 private:
  UiMesh& mesh_;
};

// Where a ray from the centre at `angle` leaves the rectangle.
Vec2 OnEdge(const Rect& r, float angle) {
  const Vec2 dir{std::cos(angle), std::sin(angle)}, half = r.size() * 0.5f;
  // A ray parallel to a pair of edges never meets them; the huge distance makes the other axis
  // win. For a 200 x 100 rectangle at angle 0, tx is 100 and the point lies 100 to the right of
  // the centre.
  const float tx = std::abs(dir.x) > 1e-6f ? half.x / std::abs(dir.x) : 1e30f;
  const float ty = std::abs(dir.y) > 1e-6f ? half.y / std::abs(dir.y) : 1e30f;
  return r.center() + dir * std::min(tx, ty);
}

// The rim runs along the rectangle's edges from the start angle through every corner it
// passes to the end angle, so the fan covers exactly the filled sector.
void RadialFill(Writer& w, const Surface& s, const Image& image) {
  const float pi = std::numbers::pi_v<float>;
  // With +y up, origins 0, 1, 2 and 3 start at the bottom, right, top and left.
  const float start = -pi / 2 + static_cast<float>(std::clamp(image.fillOrigin, 0, 3)) * pi / 2;
  const float sweep = 2 * pi * Clamp01(image.fillAmount);
  const float turn = image.fillClockwise ? -1.0f : 1.0f;
  if (sweep <= 0) return;
  std::vector<float> along = {0, sweep};
  const Vec2 half = s.rect.size() * 0.5f;
  for (Vec2 corner : {half, Vec2{-half.x, half.y}, -half, Vec2{half.x, -half.y}}) {
    // Angle from the start to the corner in the direction of turning. Adding 4 pi keeps the
    // dividend positive, as fmod would otherwise return negative angles. On a square filled
    // clockwise by 0.5 from the bottom, the corners lie at pi/4, 3pi/4, 5pi/4 and 7pi/4; the first
    // two fall within the sweep of pi, giving three triangles over the left half.
    const float d = std::fmod(turn * (std::atan2(corner.y, corner.x) - start) + 4 * pi, 2 * pi);
    if (d > 0 && d < sweep) along.push_back(d);
  }
  // The corners were tested in a fixed order, but the fan needs its rim in order of angle.
  std::sort(along.begin(), along.end());
  std::vector<Vec2> rim;
  for (float d : along) rim.push_back(OnEdge(s.rect, start + turn * d));
  w.Fan(s, s.rect.center(), rim);
}

// Origin 1 keeps the right or top edge and any other value the left or bottom one. At an amount of
// 0.25, a width of 200 leaves a strip 50 wide.
Rect LinearFill(const Rect& r, const Image& image) {
  const float t = Clamp01(image.fillAmount);
  Rect part = r;
  if (image.fillMethod == FillMethod::Horizontal) {
    if (image.fillOrigin == 1)
      part.min.x = r.max.x - r.size().x * t;
    else
      part.max.x = r.min.x + r.size().x * t;
  } else {
    if (image.fillOrigin == 1)
      part.min.y = r.max.y - r.size().y * t;
    else
      part.max.y = r.min.y + r.size().y * t;
  }
  return part;
}

// The first source that applies wins: camera texture, known sprite, rounded box, plain colour. A
// sprite name that is not found falls through to the last two.
Surface SurfaceOf(const UiElement& e, const Image& image, const SpriteAtlas& sprites) {
  Surface s;
  s.rect = e.rect;
  Color tint = e.button ? e.button->tint() : Color{};
  s.color = Multiply(image.color, tint);
  s.color.a *= e.alpha;
  if (!image.texture.empty()) {
    s.mode = UiMode::Texture;
  } else if (!image.sprite.empty() && sprites.Find(image.sprite, s.uv_min, s.uv_max)) {
    s.mode = UiMode::Sprite;
  } else if (image.cornerRadius > 0) {
    s.mode = UiMode::Rounded;
    // Half the shorter side is the largest radius that fits: 30 on a 200 x 40 box becomes 20.
    s.radius =
        std::min(image.cornerRadius * e.scale.y, std::min(e.rect.size().x, e.rect.size().y) * 0.5f);
  } else {
    // Both corners share one point of the solid cell, so the whole quad samples full coverage.
    s.uv_min = s.uv_max = sprites.solid();
  }
  return s;
}

void AddImage(Writer& w, const UiElement& e, const SpriteAtlas& sprites) {
  const Image& image = *e.image;
  const Surface s = SurfaceOf(e, image, sprites);
  if (s.color.a <= 0) return;
  w.Begin(s.mode == UiMode::Texture ? image.texture : std::string(), e.clip);
  if (image.type != ImageType::Filled)
    w.Quad(s, s.rect);
  else if (image.fillMethod == FillMethod::Radial360)
    RadialFill(w, s, image);
  else
    w.Quad(s, LinearFill(s.rect, image));
}

void AddText(Writer& w, const UiElement& e, const UiFonts& fonts) {
  const Text& text = *e.text;
  const Font* font = text.fontStyle == FontStyle::Bold && fonts.bold ? fonts.bold : fonts.regular;
  if (!font || text.text.empty()) return;
  Color color = text.color;
  color.a *= e.alpha;
  if (color.a <= 0) return;
  const TextStyle style{static_cast<float>(text.fontSize) * e.scale.y, text.alignment, text.wrap,
                        text.lineSpacing};
  w.Begin(std::string(), e.clip);
  for (const GlyphQuad& g : LayoutText(*font, text.text, e.rect, style)) {
    Surface s;
    s.rect = g.rect;
    s.uv_min = g.uvBottomLeft;
    s.uv_max = g.uvTopRight;
    s.color = color;
    s.mode = text.outline ? UiMode::OutlinedText : UiMode::Text;
    w.Quad(s, s.rect);
  }
}

}  // namespace

void BuildUiMesh(const UiFrame& frame, const UiFonts& fonts, const SpriteAtlas& sprites,
                 UiMesh& mesh) {
  mesh.vertices.clear();
  mesh.batches.clear();
  Writer writer(mesh);
  for (const UiElement& e : frame.elements) {
    // An element with no size in either direction goes on even outside its clip; its batch still
    // carries the clip rectangle.
    if (!Overlaps(e.rect, e.clip) && e.rect.size() != Vec2(0)) continue;
    // The image goes first so that text on the same object lies on top of it.
    if (e.image) AddImage(writer, e, sprites);
    if (e.text) AddText(writer, e, fonts);
  }
}

}  // namespace ark
