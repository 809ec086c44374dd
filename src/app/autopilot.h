#pragma once
// The autopilot: plays the current level through a player's inputs. Before each frame it
// reads the screens and the level's task objects, presses what a player would press, and
// holds the gamepad sticks, triggers and run key that walk the steered animal, drive the
// vehicle or fly the helicopter toward the task's point. It never calls the level's own
// operations.
//
// The run ends completed once the level's results have finished counting after its last
// objective, failed when the level-failed screen comes up, and timed out when `timeout`
// seconds of game time (unscaled: pauses count) have passed.

#include <optional>
#include <string>

#include "app/autopilot_goal.h"
#include "app/autopilot_input.h"
#include "app/autopilot_outcome.h"
#include "app/autopilot_panels.h"
#include "app/autopilot_route.h"
#include "app/autopilot_walk.h"
#include "platform/handle.h"

namespace ark {

class World;

class Autopilot {
 public:
  Autopilot(World& world, double timeout);
  ~Autopilot();
  Autopilot(const Autopilot&) = delete;
  Autopilot& operator=(const Autopilot&) = delete;

  /// Reads the scene as the last frame left it and sets this frame's inputs. Once the run has
  /// ended it holds no input and the outcome stays.
  void BeforeFrame();

  /// Ends a run that is still going as stopped (the window closed, a signal came).
  void Stop();

  AutopilotOutcome outcome() const { return outcome_; }
  /// The outcome's line (see OutcomeLine); empty while running.
  const std::string& report() const { return report_; }

 private:
  void Finish(AutopilotOutcome outcome);
  PilotInput Steer(const PilotGoal& goal);
  PilotInput Walk(const PilotGoal& goal);
  PilotInput Drive(const PilotGoal& goal);
  PilotInput Fly(const PilotGoal& goal);
  /// Plans a new route when the steered object or its goal changed, or the plan is old.
  void KeepRoute(const PilotGoal& goal, int area_mask, float join_distance);
  /// True while backing out of a jam; starts backing out after a while without progress.
  bool Jammed(float remaining);

  World& world_;
  double timeout_;
  double started_;
  AutopilotOutcome outcome_ = AutopilotOutcome::Running;
  std::string report_;
  std::string doing_;
  std::optional<PilotGoal> described_;  // the goal `doing_` describes; empty after a panel
  Handle<GameObject> pilot_;
  AutopilotPanels panels_;
  AutopilotRoute route_;
  WalkAround walk_around_;
  PilotMode route_mode_ = PilotMode::Idle;
  double planned_at_ = 0;
  float best_remaining_ = 0;
  double best_at_ = 0;
  double backing_until_ = -1;
  int jams_ = 0;  // jams met so far; each one is backed out of another way
};

}  // namespace ark
