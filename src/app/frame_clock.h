#pragma once
// The length of each frame: fixed (headless runs and --dt, so a run replays exactly) or the
// real time since the previous frame began (windowed).

#include <chrono>
#include <optional>

namespace ark {

class FrameClock {
 public:
  /// [Units: s] 1/60 s: the frame time of headless runs without --dt.
  static constexpr float kHeadlessFrameTime = 1.0f / 60.0f;

  /// `fixed`: every frame lasts this long; nullopt: frames last as long as they really take.
  explicit FrameClock(std::optional<float> fixed) : fixed_(fixed) {}

  /// The time of the frame about to run. [Units: s]
  float Next();
  /// The fixed frame time, or the nominal one of real-time frames. [Units: s]
  float nominal() const { return fixed_.value_or(kHeadlessFrameTime); }

 private:
  std::optional<float> fixed_;
  std::optional<std::chrono::steady_clock::time_point> previous_;
};

}  // namespace ark
