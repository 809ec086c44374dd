#include "app/frame_clock.h"

namespace ark {

float FrameClock::Next() {
  if (fixed_) return *fixed_;
  const auto now = std::chrono::steady_clock::now();
  // The first frame has no previous one to measure from.
  const float elapsed =
      previous_ ? std::chrono::duration<float>(now - *previous_).count() : kHeadlessFrameTime;
  previous_ = now;
  return elapsed;
}

}  // namespace ark
