/*
 * Runs delayed operation calls and coroutine sequences on behalf of components. Each pass first
 * makes the calls that are due, then resumes the sequences whose wait has ended. A sequence runs
 * until its innermost task waits, and the kind of wait decides whether scaled time, real time or
 * the frame count wakes it. Component code may start, stop or schedule more work while a pass is
 * running, so entries are marked first and removed after the loops.
 */
#include "engine/core/scheduler.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/time.h"

namespace ark {
namespace {

Task* Innermost(Task& task) {
  Task* current = &task;
  // Follows children that are still running; a finished child is passed over, so its parent
  // becomes the one to resume.
  while (current->handle().promise().child && !current->handle().promise().child->done())
    current = current->handle().promise().child.get();
  return current;
}

std::string Describe(const Component& c) {
  return "'" + c.gameObject().name() + "' (" + c.typeName() + ")";
}

}  // namespace

void Scheduler::Start(Component& owner, Task task) {
  if (!task.valid()) return;
  if (!owner.gameObject().activeInHierarchy()) {
    Log::Error("A timed sequence of " + Describe(owner) +
               " was not started because its object is switched off.");
    return;
  }
  auto routine = std::make_unique<Routine>();
  routine->owner = owner;
  routine->task = std::move(task);
  Routine& ref = *routine;
  // The routine is stored before its first run, so a StopAll from inside it can find and mark it.
  routines_.push_back(std::move(routine));
  if (!Advance(ref)) ref.stopped = true;
}

bool Scheduler::Advance(Routine& routine) {
  ++running_;
  bool alive = true;
  // The flag is read again after each resume because the resumed code may have stopped its own
  // routine.
  while (alive && !routine.stopped) {
    Task* inner = Innermost(routine.task);
    inner->handle().resume();
    auto& promise = inner->handle().promise();
    // A failure in an inner sequence ends the whole routine; it is not handed to the sequence that
    // waits for it.
    if (promise.failure) {
      try {
        std::rethrow_exception(promise.failure);
      } catch (const std::exception& e) {
        Log::Error("A timed sequence of " + Describe(*routine.owner) + " failed: " + e.what() +
                   "; it is stopped.");
      } catch (...) {
        Log::Error("A timed sequence of " + Describe(*routine.owner) + " failed; it is stopped.");
      }
      alive = false;
      break;
    }
    if (routine.task.done()) {
      alive = false;
      break;
    }
    if (inner->done()) continue;  // an inner sequence ended: its caller goes on at once
    if (promise.wait == Task::WaitKind::Child) continue;  // a new inner sequence starts at once
    RecordWait(routine);
    break;
  }
  --running_;
  return alive && !routine.stopped;
}

void Scheduler::RecordWait(Routine& routine) {
  const auto& promise = Innermost(routine.task)->handle().promise();
  routine.kind = promise.wait;
  switch (promise.wait) {
    case Task::WaitKind::ScaledSeconds:
      routine.wake_at = time_.time() + promise.wait_seconds;
      break;
    case Task::WaitKind::RealSeconds:
      routine.wake_at = time_.realtimeSinceStartup() + promise.wait_seconds;
      break;
    default:
      // A wait recorded in frame 10 wakes in frame 11, even if another pass runs within frame 10.
      routine.wake_frame = time_.frameCount() + 1;
      break;
  }
}

bool Scheduler::IsDue(const Routine& routine) const {
  switch (routine.kind) {
    case Task::WaitKind::ScaledSeconds:
      // The tolerance lets a wait end when rounding leaves the clock just short of its target.
      return time_.time() >= routine.wake_at - kClockTolerance;
    case Task::WaitKind::RealSeconds:
      return time_.realtimeSinceStartup() >= routine.wake_at - kClockTolerance;
    default:
      return time_.frameCount() >= routine.wake_frame;
  }
}

void Scheduler::StopAll(const Component& owner) {
  for (auto& routine : routines_)
    if (routine->owner.get() == &owner) routine->stopped = true;
}

void Scheduler::Invoke(Component& owner, std::string_view operation, float delay) {
  const TypeInfo* type = owner.type();
  if (!type || !type->FindOperation(operation)) {
    Log::Error("Delayed call '" + std::string(operation) + "' on " + Describe(owner) +
               " names no operation of that component; nothing is scheduled.");
    return;
  }
  calls_.push_back({Handle<Component>(owner), std::string(operation), time_.time() + delay});
}

void Scheduler::CancelInvoke(const Component& owner, std::string_view operation) {
  for (auto& call : calls_)
    if (call.owner.get() == &owner && (operation.empty() || call.operation == operation))
      call.cancelled = true;
}

bool Scheduler::IsInvoking(const Component& owner, std::string_view operation) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const DelayedCall& call) {
    return !call.cancelled && call.owner.get() == &owner && call.operation == operation;
  });
}

void Scheduler::Run() {
  RunDelayedCalls();
  ResumeRoutines();
}

void Scheduler::RunDelayedCalls() {
  // Calls made by a delayed call wait for the next pass, even with no delay.
  const std::size_t count = calls_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (calls_[i].cancelled || time_.time() < calls_[i].due - kClockTolerance) continue;
    // Marked before the call, so the operation can schedule itself again and IsInvoking no longer
    // counts this one.
    calls_[i].cancelled = true;
    Component* owner = calls_[i].owner.get();
    // The name is copied because a call that schedules more can move the vector's storage.
    const std::string operation = calls_[i].operation;
    if (owner) CallOperation(*owner, operation);
  }
  std::erase_if(calls_, [](const DelayedCall& call) { return call.cancelled || !call.owner; });
}

void Scheduler::ResumeRoutines() {
  // Sequences started during the loop have already run to their first wait, so they are left for
  // the next pass.
  const std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Routine& routine = *routines_[i];
    if (routine.stopped) continue;
    Component* owner = routine.owner.get();
    if (!owner || !owner->gameObject().activeInHierarchy()) {
      routine.stopped = true;
      continue;
    }
    if (IsDue(routine) && !Advance(routine)) routine.stopped = true;
  }
  // A pass reached from inside a running sequence must not free a routine that is still on the
  // call stack.
  if (running_ == 0)
    std::erase_if(routines_, [](const std::unique_ptr<Routine>& r) { return r->stopped; });
}

std::size_t Scheduler::runningSequences() const {
  return static_cast<std::size_t>(
      std::count_if(routines_.begin(), routines_.end(), [](const auto& r) { return !r->stopped; }));
}

}  // namespace ark
