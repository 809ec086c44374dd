/*
 * Packs bitmaps left to right in rows on a fixed-size texture and returns the coordinates of each.
 */
#include "engine/ui/ui_atlas.h"

#include <algorithm>

namespace ark {

bool UiAtlas::Add(const unsigned char* bitmap, int width, int height, Vec2& uv_min, Vec2& uv_max) {
  // One texel stays empty to the right of and below each bitmap, so that filtered lookups don't
  // pick up a neighbour.
  if (x_ + width + 1 > kWidth) {
    x_ = 0;
    y_ += row_height_ + 1;
    row_height_ = 0;
  }
  if (width + 1 > kWidth || y_ + height + 1 > kHeight) return false;
  for (int row = 0; row < height; ++row)
    std::copy(bitmap + row * width, bitmap + (row + 1) * width,
              pixels_.begin() + static_cast<std::ptrdiff_t>((y_ + row) * kWidth + x_));
  uv_min = {static_cast<float>(x_) / kWidth, static_cast<float>(y_) / kHeight};
  uv_max = {static_cast<float>(x_ + width) / kWidth, static_cast<float>(y_ + height) / kHeight};
  x_ += width + 1;
  row_height_ = std::max(row_height_, height);
  return true;
}

}  // namespace ark
