/*
 * Formats the gathered frame count and wall time as one line.
 */
#include "app/frame_stats.h"

#include <cstdio>

namespace ark {

std::string FrameStats::Summary() const {
  const auto wall_us = std::chrono::duration_cast<std::chrono::microseconds>(wall_).count();
  // Divides the unrounded duration, not `wall_us`; without frames the average is 0.
  const double per_frame_us =
      frames_ > 0 ? std::chrono::duration<double, std::micro>(wall_).count() / frames_ : 0.0;
  char line[128];
  std::snprintf(line, sizeof line, "frames=%lld wall_us=%lld per_frame_us=%.2f", frames_,
                static_cast<long long>(wall_us), per_frame_us);
  return line;
}

}  // namespace ark
