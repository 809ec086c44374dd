#pragma once
// Generated interface sprites (circle, star, arrow, ...) drawn into the interface atlas.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/ui/ui_atlas.h"
#include "platform/math.h"

namespace ark {

class SpriteAtlas {
 public:
  static constexpr int kCell = 128;  // [Units: texels]

  /// Draws every sprite into `atlas`, bottom row first.
  explicit SpriteAtlas(UiAtlas& atlas);
  /// Texture coordinates of a sprite's bottom-left and top-right; false for an unknown name.
  bool Find(std::string_view name, Vec2& uv_min, Vec2& uv_max) const;
  /// A fully covered texel, for plain colour.
  Vec2 solid() const { return solid_; }

 private:
  struct Placed {
    std::string_view name;
    Vec2 uv_min, uv_max;
  };
  std::vector<Placed> placed_;
  Vec2 solid_{0, 0};
};

}  // namespace ark
