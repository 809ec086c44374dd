#pragma once
// The interface's one single-channel texture: glyph distances of the fonts and coverage of
// the generated sprites, packed row by row, so that drawing text and sprites needs one lookup.

#include <cstdint>
#include <vector>

#include "platform/math.h"

namespace ark {

class UiAtlas {
 public:
  static constexpr int kWidth = 2048;
  static constexpr int kHeight = 1024;
  UiAtlas() : pixels_(static_cast<std::size_t>(kWidth) * kHeight, 0) {}
  /// Copies a bitmap in (its first row at `uv_min.y`); false when the atlas is full.
  bool Add(const unsigned char* bitmap, int width, int height, Vec2& uv_min, Vec2& uv_max);
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }

 private:
  std::vector<std::uint8_t> pixels_;
  int x_ = 0, y_ = 0, row_height_ = 0;
};

}  // namespace ark
