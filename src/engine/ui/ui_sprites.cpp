/*
 * Rasterises a set of built-in shapes into square coverage cells of the interface atlas, so that
 * drawing an icon takes just a lookup by name. Each shape is an inside test; the constructor
 * samples it, adds the cell and keeps its texture coordinates for Find. A shape without a name is
 * not listed there but supplies the solid point used for flat fills.
 */
#include "engine/ui/ui_sprites.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>

namespace ark {
namespace {

using Shape = std::function<bool(Vec2)>;  // inside test on [-1, 1]², +y up

// Clamping t to the segment measures beyond its ends from the end points, which gives strokes
// round caps. The ends must differ, or the division is 0 / 0.
float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a;
  const float t = Clamp01(glm::dot(p - a, ab) / glm::dot(ab, ab));
  return glm::length(p - (a + ab * t));
}

bool InStar(Vec2 p) {
  // Even-odd test against the ten corners of a five-pointed star.
  std::array<Vec2, 10> corners;
  for (int i = 0; i < 10; ++i) {
    // Starts at the top and goes round in steps of 36 degrees, alternating tips at 0.95 with
    // notches at 0.4.
    const float angle = std::numbers::pi_v<float> * (0.5f + static_cast<float>(i) / 5.0f);
    const float r = i % 2 == 0 ? 0.95f : 0.4f;
    corners[static_cast<std::size_t>(i)] = {std::cos(angle) * r, std::sin(angle) * r - 0.05f};
  }
  bool inside = false;
  // j trails i by one and starts at the last corner, which closes the outline.
  for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
    const Vec2 a = corners[i], b = corners[j];
    // Comparing the two ends first rules out level edges, so b.y - a.y is never zero in the
    // division.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
      inside = !inside;
  }
  return inside;
}

struct Sprite {
  std::string_view name;
  Shape inside;
};

// A lorry side on, facing right: cargo box, cab with a window, two wheels.
bool InTruck(Vec2 p) {
  const bool box = p.x >= -0.95f && p.x <= 0.3f && p.y >= -0.4f && p.y <= 0.5f;
  // The roof is flat at 0.2 up to x = 0.8 and then slopes down to 0.08 at the front.
  const bool cab = p.x >= 0.36f && p.x <= 0.95f && p.y >= -0.4f &&
                   p.y <= std::min(0.2f, 0.2f - (p.x - 0.8f) * 0.8f);
  const bool window = p.x >= 0.5f && p.x <= 0.8f && p.y >= -0.05f && p.y <= 0.12f;
  const bool wheel =
      glm::length(p - Vec2{-0.55f, -0.5f}) <= 0.24f || glm::length(p - Vec2{0.62f, -0.5f}) <= 0.24f;
  return ((box || cab) && !window) || wheel;
}

const std::array<Sprite, 12>& Sprites() {
  static const std::array<Sprite, 12> sprites = {{
      {"", [](Vec2) { return true; }},
      {"circle", [](Vec2 p) { return glm::length(p) <= 0.95f; }},
      {"ring", [](Vec2 p) { return glm::length(p) <= 0.95f && glm::length(p) >= 0.68f; }},
      {"star", InStar},
      {"arrow",
       [](Vec2 p) {
         // The head narrows from a half width of 0.855 at its base to a point at 0.95; the shaft
         // continues below it.
         return (p.y >= 0.05f && p.y <= 0.95f && std::abs(p.x) <= (0.95f - p.y) * 0.95f) ||
                (std::abs(p.x) <= 0.28f && p.y >= -0.95f && p.y < 0.05f);
       }},
      {"check",
       [](Vec2 p) {
         // Two strokes meet at (-0.2, -0.5), each reaching 0.17 to either side of its line.
         return SegmentDistance(p, {-0.7f, 0.0f}, {-0.2f, -0.5f}) < 0.17f ||
                SegmentDistance(p, {-0.2f, -0.5f}, {0.75f, 0.6f}) < 0.17f;
       }},
      {"cross",
       [](Vec2 p) {
         return SegmentDistance(p, {-0.7f, -0.7f}, {0.7f, 0.7f}) < 0.17f ||
                SegmentDistance(p, {-0.7f, 0.7f}, {0.7f, -0.7f}) < 0.17f;
       }},
      {"triangle", [](Vec2 p) { return p.y >= -0.8f && std::abs(p.x) <= (0.9f - p.y) * 0.55f; }},
      {"coin",
       [](Vec2 p) {
         const float r = glm::length(p);
         // A disc with a thin gap between radii 0.66 and 0.76.
         return r <= 0.95f && (r < 0.66f || r > 0.76f);
       }},
      {"lock",
       [](Vec2 p) {
         const bool body = std::abs(p.x) <= 0.62f && p.y >= -0.92f && p.y <= 0.08f;
         const float r = glm::length(p - Vec2{0, 0.08f});
         // The shackle is the upper half of a ring centred on the body's top edge.
         return body || (p.y > 0.08f && r >= 0.3f && r <= 0.5f);
       }},
      {"truck", InTruck},
      {"gradient", [](Vec2) { return true; }},
  }};
  return sprites;
}

// Coverage of one texel, from a 4 x 4 grid of samples.
std::uint8_t Coverage(const Shape& inside, int x, int y) {
  int hits = 0;
  for (int sy = 0; sy < 4; ++sy)
    for (int sx = 0; sx < 4; ++sx) {
      // Samples sit in the middle of each sixteenth of the texel. Row 0 maps to the bottom of the
      // shape.
      const Vec2 p{
          (static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 4) / SpriteAtlas::kCell * 2 -
              1,
          (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 4) / SpriteAtlas::kCell * 2 -
              1};
      hits += inside(p) ? 1 : 0;
    }
  // All 16 hits give 255 and 8 give 127.
  return static_cast<std::uint8_t>(hits * 255 / 16);
}

}  // namespace

SpriteAtlas::SpriteAtlas(UiAtlas& atlas) {
  std::vector<std::uint8_t> cell(static_cast<std::size_t>(kCell) * kCell);
  for (const Sprite& sprite : Sprites()) {
    // The gradient's inside test goes unused: its cell is a ramp from 0 in the bottom row to 255
    // in the top one.
    const bool gradient = sprite.name == "gradient";
    for (int y = 0; y < kCell; ++y)
      for (int x = 0; x < kCell; ++x)
        cell[static_cast<std::size_t>(y * kCell + x)] =
            gradient ? static_cast<std::uint8_t>(y * 255 / (kCell - 1))
                     : Coverage(sprite.inside, x, y);
    Placed p{sprite.name, {0, 0}, {0, 0}};
    // A shape the atlas does not take is skipped; Find then fails for its name and an image using
    // it falls back to a box.
    if (!atlas.Add(cell.data(), kCell, kCell, p.uv_min, p.uv_max)) continue;
    // Half a texel in, so filtering never reaches the neighbouring cell.
    const Vec2 half = Vec2(0.5f) / Vec2(UiAtlas::kWidth, UiAtlas::kHeight);
    p.uv_min += half;
    p.uv_max -= half;
    if (sprite.name.empty())
      solid_ = (p.uv_min + p.uv_max) * 0.5f;
    else
      placed_.push_back(p);
  }
}

// On failure the outputs stay untouched, so a caller such as SurfaceOf keeps its default
// coordinates.
bool SpriteAtlas::Find(std::string_view name, Vec2& uv_min, Vec2& uv_max) const {
  for (const Placed& p : placed_) {
    if (p.name != name) continue;
    uv_min = p.uv_min;
    uv_max = p.uv_max;
    return true;
  }
  return false;
}

}  // namespace ark
