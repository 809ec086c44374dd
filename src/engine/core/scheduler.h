#pragma once
// Delayed calls by name and timed sequences: both owned by components, both resumed in one
// place of the frame (after Update, before LateUpdate).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/time.h"

namespace ark {

class Scheduler {
 public:
  explicit Scheduler(const Time& time) : time_(time) {}

  /// Runs `task` to its first wait; keeps it if it has not ended. A component whose object is
  /// not active cannot start one (logged, dropped).
  void Start(Component& owner, Task task);
  /// Stops every sequence of `owner`; safe to call from inside one of them.
  void StopAll(const Component& owner);

  void Invoke(Component& owner, std::string_view operation, float delay);
  void CancelInvoke(const Component& owner, std::string_view operation = {});
  bool IsInvoking(const Component& owner, std::string_view operation) const;

  /// Runs the delayed calls that are due, then resumes the sequences whose wait is over.
  void Run();

  std::size_t runningSequences() const;

 private:
  struct Routine {
    Handle<Component> owner;
    Task task;
    Task::WaitKind kind = Task::WaitKind::None;
    double wake_at = 0;        // scaled or real seconds, by kind
    long long wake_frame = 0;  // NextFrame: first frame it may resume in
    bool stopped = false;
  };
  struct DelayedCall {
    Handle<Component> owner;
    std::string operation;
    double due = 0;  // scaled seconds
    bool cancelled = false;
  };

  /// Resumes the innermost unfinished sequence of `routine`; false once the whole routine ended.
  bool Advance(Routine& routine);
  void RecordWait(Routine& routine);
  bool IsDue(const Routine& routine) const;
  void RunDelayedCalls();
  void ResumeRoutines();

  const Time& time_;
  std::vector<std::unique_ptr<Routine>> routines_;
  std::vector<DelayedCall> calls_;
  int running_ = 0;  // nesting depth of Advance; routines are removed only outside it
};

}  // namespace ark
