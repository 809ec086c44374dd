/*
 * Looks up the fixed render settings of a quality level, clamping first, so that -1 reads row 0
 * and 9 reads row 6.
 */
#include "engine/render/render_quality.h"

#include <algorithm>
#include <array>

namespace ark {

const QualityProfile& QualityProfileFor(int level) {
  static const std::array<QualityProfile, 7> profiles = {{
      {0.5f, 0, 0, false, 0},
      {0.7f, 0, 0, false, 0},
      {0.85f, 0, 0, false, 0},
      {1.0f, 0, 0, false, 0},
      {1.0f, 0, 1024, false, 60},
      {1.0f, 2, 2048, false, 80},
      {1.0f, 4, 2048, true, 100},
  }};
  return profiles[static_cast<std::size_t>(std::clamp(level, 0, 6))];
}

}  // namespace ark
