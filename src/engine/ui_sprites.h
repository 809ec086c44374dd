#pragma once
// Generated interface sprites (circle, star, arrow, ...) drawn into one coverage atlas.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace ark {

class SpriteAtlas {
 public:
  static constexpr int kCell = 128;
  static constexpr int kColumns = 4;
  static constexpr int kRows = 3;
  static constexpr int kWidth = kCell * kColumns;
  static constexpr int kHeight = kCell * kRows;

  /// Draws every sprite (rows from the bottom up, as GL reads them).
  SpriteAtlas();
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  /// Texture coordinates of a sprite's bottom-left and top-right; false for an unknown name.
  bool Find(std::string_view name, Vec2& uv_min, Vec2& uv_max) const;
  /// A fully covered texel, for plain colour.
  Vec2 solid() const;

 private:
  std::vector<std::uint8_t> pixels_;
};

}  // namespace ark
