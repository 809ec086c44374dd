#include "app/autopilot.h"

#include <limits>

#include "app/autopilot_drive.h"
#include "app/autopilot_fly.h"
#include "app/autopilot_walk.h"
#include "kits/walker_math.h"
#include "platform/game_object.h"
#include "platform/helicopter.h"
#include "platform/navigation.h"
#include "platform/transform.h"
#include "platform/vehicle.h"
#include "platform/walker.h"
#include "platform/world.h"

namespace ark {
namespace {

constexpr float kWalkReach = 0.7f;  // a corner counts as passed this close [Units: m]
constexpr float kDriveReach = 5;    // [Units: m]
constexpr float kRoadJoin = 40;     // how far off the road an end may lie [Units: m]
constexpr float kWalkJoin = 10;     // [Units: m]
// A goal moved this far, seen from above, needs a new route: the route ends on the mesh, below
// a goal that stands higher (a pen's middle). [Units: m]
constexpr float kGoalMoved = 1;
constexpr float kProgress = 1;  // progress that resets the jam watch [Units: m]
constexpr float kRunUp = 12;    // straight run into a parking pose [Units: m]
// Scaled game time without progress before backing out of a jam, the time spent backing out,
// and the time between two route plans. [Units: s]
constexpr double kStallTime = 5;
constexpr double kBackOutTime = 2;
constexpr double kReplanTime = 3;

int RoadMask() {
  const int road = Navigation::GetAreaFromName("Road");
  return road < 0 ? kAllAreas : 1 << road;
}

}  // namespace

Autopilot::Autopilot(World& world, double timeout)
    : world_(world), timeout_(timeout), started_(world.time().unscaledTime()) {}

Autopilot::~Autopilot() {
  ReleasePilotInput(world_.input());
}

void Autopilot::BeforeFrame() {
  if (outcome_ != AutopilotOutcome::Running) return;
  const PanelResult panels = panels_.Handle(world_);
  if (panels.step == PanelStep::Complete) return Finish(AutopilotOutcome::Completed);
  if (panels.step == PanelStep::Failed) return Finish(AutopilotOutcome::Failed);
  if (world_.time().unscaledTime() - started_ >= timeout_)
    return Finish(AutopilotOutcome::TimedOut);
  if (panels.step == PanelStep::Busy) {
    doing_ = panels.doing;
    described_.reset();
    ApplyPilotInput(world_.input(), {});
    return;
  }
  const PilotGoal goal = FindGoal(world_);
  // Described again only when it changed: formatting it every frame costs more than steering.
  if (!described_ || described_->mode != goal.mode || described_->pilot != goal.pilot ||
      described_->point != goal.point || described_->place != goal.place) {
    doing_ = DescribeGoal(goal);
    described_ = goal;
  }
  ApplyPilotInput(world_.input(), Steer(goal));
}

void Autopilot::Stop() {
  if (outcome_ == AutopilotOutcome::Running) Finish(AutopilotOutcome::Stopped);
}

void Autopilot::Finish(AutopilotOutcome outcome) {
  outcome_ = outcome;
  report_ = OutcomeLine(outcome, world_.time().unscaledTime() - started_, doing_, pilot_.get());
  ReleasePilotInput(world_.input());
}

PilotInput Autopilot::Steer(const PilotGoal& goal) {
  switch (goal.mode) {
    case PilotMode::Walk:
      return Walk(goal);
    case PilotMode::Drive:
      return Drive(goal);
    case PilotMode::Fly:
      return Fly(goal);
    case PilotMode::Idle:
      break;
  }
  route_.Clear();
  return {};
}

void Autopilot::KeepRoute(const PilotGoal& goal, int area_mask, float join_distance) {
  const double now = world_.time().time();
  const bool same = route_.planned() && route_mode_ == goal.mode && pilot_.get() == goal.pilot &&
                    FlatDistance(route_.goal(), goal.point) < kGoalMoved;
  if (same && now - planned_at_ < kReplanTime) return;
  if (!same) {
    best_remaining_ = std::numeric_limits<float>::max();
    best_at_ = now;
  }
  pilot_ = Handle<GameObject>(goal.pilot);
  route_mode_ = goal.mode;
  planned_at_ = now;
  // A parking pose is driven into straight, from a run-up behind it.
  const bool run_up = glm::length(goal.heading) > 0.5f;
  const Vec3 first = run_up ? goal.point - glm::normalize(goal.heading) * kRunUp : goal.point;
  route_.Plan(world_, goal.pilot->transform().position(), first, area_mask, join_distance);
  if (run_up) route_.Extend(goal.point);
}

bool Autopilot::Jammed(float remaining) {
  const double now = world_.time().time();
  if (now < backing_until_) return true;
  if (remaining < best_remaining_ - kProgress) {
    best_remaining_ = remaining;
    best_at_ = now;
  }
  if (now - best_at_ < kStallTime) return false;
  backing_until_ = now + kBackOutTime;
  ++jams_;
  best_at_ = backing_until_;
  best_remaining_ = std::numeric_limits<float>::max();
  return true;
}

PilotInput Autopilot::Walk(const PilotGoal& goal) {
  KeepRoute(goal, kAllAreas, kWalkJoin);
  const Vec3 position = goal.pilot->transform().position();
  const Vec3 aim = route_.Aim(position, kWalkReach);
  const float remaining = route_.Remaining(position);
  const float yaw = WalkerSteeringYaw(*goal.pilot->GetComponent<WalkerInput>());
  const Vec3 around = walk_around_.Aim(*goal.pilot, aim);
  PilotInput pilot = WalkToward(position, around, yaw, remaining);
  // Stuck against something: step back, then left, then right, a moment each time.
  if (Jammed(remaining)) {
    const Vec2 stick = pilot.leftStick;
    const Vec2 ways[] = {-stick, {-stick.y, stick.x}, {stick.y, -stick.x}};
    pilot.leftStick = ways[(jams_ - 1) % 3];
  }
  return pilot;
}

PilotInput Autopilot::Drive(const PilotGoal& goal) {
  KeepRoute(goal, RoadMask(), kRoadJoin);
  const Transform& car = goal.pilot->transform();
  DriveState state;
  state.position = car.position();
  state.forward = car.forward();
  state.speedKmh = goal.pilot->GetComponent<CarController>()->speedKmh();
  state.aim = route_.Aim(state.position, kDriveReach);
  state.goalDistance = route_.Remaining(state.position);
  if (Jammed(state.goalDistance)) return BackOut(state);
  return DriveToward(state);
}

PilotInput Autopilot::Fly(const PilotGoal& goal) {
  pilot_ = Handle<GameObject>(goal.pilot);
  route_.Clear();
  const Transform& heli = goal.pilot->transform();
  FlightState state;
  state.position = heli.position();
  state.yaw = walker::YawOf(heli.forward());
  state.maxSpeed = goal.pilot->GetComponent<HelicopterController>()->maxSpeed;
  state.goal = goal.point;
  return FlyToward(state);
}

}  // namespace ark
