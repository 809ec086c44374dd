#pragma once
// Frame clocks and timed sequences.
//
// Sections: Time (the clocks one frame reads), Task (a timed sequence written as a C++20
// coroutine) and the three things a sequence may wait for.

#include <coroutine>
#include <exception>
#include <memory>

namespace ark {

/// Clocks add up float frame times, so 25 frames of 0.02 s come to a hair under 0.5 s. A wait
/// or a deadline within this much of now counts as reached, so it ends on the frame it was
/// meant to. [Units: s]
constexpr double kClockTolerance = 1e-6;

/// The clocks of the current frame. Scaled time stands still at time scale 0; unscaled and real
/// time go on. Real time is the sum of unscaled frame times, so a fixed-step run replays exactly.
class Time {
 public:
  float deltaTime() const { return delta_time_; }  // scaled, seconds
  float unscaledDeltaTime() const { return unscaled_delta_; }
  float fixedDeltaTime() const { return fixed_delta_time_; }  // [Units: s] [Limit: > 0]
  double time() const { return time_; }                       // scaled time since start-up
  double unscaledTime() const { return unscaled_time_; }
  double realtimeSinceStartup() const { return unscaled_time_; }
  double fixedTime() const { return fixed_time_; }
  long long frameCount() const { return frame_count_; }
  float timeScale() const { return time_scale_; }
  /// Negative or non-finite scales are refused with an error line; the scale stays as it was.
  void SetTimeScale(float scale);
  void SetFixedDeltaTime(float seconds);
  /// Upper bound of scaled time handed to fixed steps in one frame, so a slow frame cannot
  /// snowball into ever more physics steps. [Units: s]
  float maximumDeltaTime() const { return maximum_delta_time_; }

 private:
  friend class World;
  float delta_time_ = 0;
  float unscaled_delta_ = 0;
  float fixed_delta_time_ = 0.02f;
  float time_scale_ = 1;
  float maximum_delta_time_ = 1.0f / 3.0f;
  double time_ = 0;
  double unscaled_time_ = 0;
  double fixed_time_ = 0;
  double fixed_accumulator_ = 0;
  long long frame_count_ = 0;
};

/// Wait for this many seconds of scaled game time (stands still while paused).
struct Seconds {
  float value;
};
/// Wait for this many seconds of real time (goes on while paused).
struct RealSeconds {
  float value;
};
/// Wait until the next frame.
struct NextFrame {};

/// A timed sequence. Start it with Component::StartCoroutine; it runs up to its first wait at
/// once and is then resumed by the world after the frame's updates. It stops for good when its
/// component's object is switched off or destroyed, or when the component stops it.
class Task {
 public:
  enum class WaitKind { None, ScaledSeconds, RealSeconds, NextFrame, Child };

  struct promise_type {
    WaitKind wait = WaitKind::None;
    float wait_seconds = 0;
    std::unique_ptr<Task> child;
    std::exception_ptr failure;

    Task get_return_object() { return Task(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { failure = std::current_exception(); }

    std::suspend_always await_transform(Seconds s) {
      return Request(WaitKind::ScaledSeconds, s.value);
    }
    std::suspend_always await_transform(RealSeconds s) {
      return Request(WaitKind::RealSeconds, s.value);
    }
    std::suspend_always await_transform(NextFrame) { return Request(WaitKind::NextFrame, 0); }
    /// `co_await OtherSequence()` runs the other sequence to its end first.
    std::suspend_always await_transform(Task&& inner) {
      child = std::make_unique<Task>(std::move(inner));
      return Request(WaitKind::Child, 0);
    }

   private:
    std::suspend_always Request(WaitKind kind, float seconds) {
      wait = kind;
      wait_seconds = seconds;
      return {};
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  Task(Task&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = other.handle_;
      other.handle_ = nullptr;
    }
    return *this;
  }
  ~Task() { Reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.done(); }
  Handle handle() const { return handle_; }

 private:
  explicit Task(Handle handle) : handle_(handle) {}
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = nullptr;
  }
  Handle handle_;
};

}  // namespace ark
