#pragma once
// Frame count and the wall time spent inside frames, for --stats. Scene loads between frames
// (the first scene, a script's `load`) are not counted.

#include <chrono>
#include <string>

namespace ark {

class FrameStats {
 public:
  void BeginFrame() { frame_begin_ = std::chrono::steady_clock::now(); }
  void EndFrame() {
    wall_ += std::chrono::steady_clock::now() - frame_begin_;
    ++frames_;
  }

  long long frames() const { return frames_; }
  /// "frames=N wall_us=W per_frame_us=P"
  std::string Summary() const;

 private:
  long long frames_ = 0;
  std::chrono::steady_clock::duration wall_{};
  std::chrono::steady_clock::time_point frame_begin_;
};

}  // namespace ark
