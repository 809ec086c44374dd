#pragma once

#include "platform/component.h"
#include "platform/math.h"

namespace ark {

/// Marks a vehicle's cargo bed: its object sits at the centre of the bed floor, in the
/// vehicle's frame; `size` is the floor's width and length.
class CargoBed : public Component {
 public:
  Vec2 size{2, 4};  ///< [Units: m] [Limit: > 0]
};

}  // namespace ark
