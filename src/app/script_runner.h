#pragma once
// Runs a parsed scenario script against a started game, one command after the other.
//
// Flow
//   before-start ... start  the set-pref lines between them are stored before the first scene
//                         is created (they run with --pref's values, after them)
//   load SCENE            replaces the open scene at once (name or build index)
//   frames N              runs N frames
//   wait SECONDS          runs frames until SECONDS of scaled game time have passed; while the
//                         game is paused (time scale 0) that never happens, so the step fails
//                         after a cap of frames
//   wait-real SECONDS     runs frames until SECONDS of unscaled time have passed
//   wait-until CONDITION TIMEOUT
//                         runs frames until the condition holds (checked before each frame);
//                         after TIMEOUT s of scaled game time (or wait's cap of frames) the
//                         step fails with the condition and the last value seen
//   quit                  ends the run successfully; later commands do not run
//   autoplay [TIMEOUT]    plays the current level with the autopilot (app/autopilot.h) until
//                         its results have counted: the step passes; the level failing or
//                         TIMEOUT seconds of game time (--timeout's without it) passing fails
//                         it with the line saying where the autopilot got stuck
//   autoplay-for SECONDS  plays the current level with the autopilot for SECONDS of game time
//                         (counted as autoplay's timeout) or until its results have counted:
//                         the step passes unless the level failed, so a script can stop
//                         partway through a level
// Input
//   press PATH            presses the Button of the object at PATH (inactive ones are found
//                         too, but an inactive or non-interactable control refuses: failure)
//   call PATH COMPONENT OPERATION [ARG]
//                         calls a registered operation; an operation taking text receives ARG
//                         as written, whatever it looks like
//   key-down KEY          the key goes down for one frame (which runs) and is released before
//                         the next one, which sees it come up
//   hold KEY SECONDS      the key stays down for SECONDS of unscaled time, then is released
//   place PATH X Y Z [YAW]
//                         puts the object at the world position (turned to YAW degrees about
//                         the vertical): its rigid body, if any, stops and wakes, and the
//                         physics takes the jump as a teleport, not a drive through the way
// Expectations: expect-CONDITION checks a condition (script_condition_forms.h) once
//   expect-active PATH [B], expect-inactive PATH
//                         whether the object is active in the hierarchy
//   expect-text PATH [not] [prefix|contains] T, expect-text PATH [not] length OP N
//                         the text of the object's Text: all of it, its start, a part, or its
//                         length in characters
//   expect-field PATH COMPONENT FIELD V [TOLERANCE]
//                         a field registered for COMPONENT (or a type it derives from): see
//                         script_field.h for how V is written and compared
//   expect-animator PATH PARAMETER V [TOLERANCE]
//                         a parameter of the object's Animator: true, false or a number
//   expect-time-scale V   the world's time scale
//   expect-log [LEVEL] T  some line logged since start-up (at the active log level) contains T;
//                         LEVEL (error or info) counts lines of that level only
//   log-mark              later expect-log-since-mark steps look at lines logged from here on
//   expect-log-since-mark [LEVEL] T, expect-no-log [LEVEL] T, expect-log-count [LEVEL] T OP N
//                         such a line since the mark; none since start-up; a count of them
//   expect-load-refused SCENE T
//                         loading SCENE is refused, the open scene stays, and the reason
//                         contains T
// Stored values
//   set-pref KEY KIND V   stores V as an int, float or text
//   expect-pref KEY [OP] V
//                         the stored value, compared according to its stored kind: == (the
//                         default) and != with an int as the integer V, a float as the number V
//                         (up to float rounding), a text as V as written; < <= > >= compare
//                         numbers and fail for a text
//   expect-no-pref KEY    the key holds no value
// Ads
//   ad-simulation KEY V   changes one setting of the simulated ad network (kits/
//                         ad_simulation_settings.h) from now on; its fill and display
//                         patterns start over
// Output
//   screenshot FILE       asks the frame host for a picture
//   dump FILE             writes the state as JSON (see state_dump.h)
//
// A stop (signal, closed window, the game's own quit) fails the next step that needs a frame;
// steps that need none still run.

#include <cstddef>
#include <string>

#include "app/autopilot_outcome.h"
#include "app/script.h"

namespace ark {

class Game;
class LogCapture;

class ScriptRunner {
 public:
  ScriptRunner(Game& game, const LogCapture& log) : game_(game), log_(log) {}

  /// 0 when every step passed or the script quit; 1 at the first failed step, whose message
  /// ("script FILE:LINE: ...") is then in failure().
  int Run(const Script& script);
  const std::string& failure() const { return failure_; }

  /// Frames a scaled wait may take per frame it would take at time scale 1, and frames it
  /// may take in any case, before it fails.
  static constexpr long long kWaitFramesPerExpected = 100;
  static constexpr long long kWaitFramesAllowance = 600;

 private:
  struct StepResult {
    bool quit = false;
    std::string failure;  // empty: the step passed
  };

  StepResult Execute(const script::Load& step);
  StepResult Execute(const script::Frames& step);
  StepResult Execute(const script::Wait& step);
  StepResult Execute(const script::WaitReal& step);
  StepResult Execute(const script::WaitUntil& step);
  StepResult Execute(const script::WaitUntilWall& step);
  StepResult Execute(const script::Press& step);
  StepResult Execute(const script::Call& step);
  StepResult Execute(const script::KeyDown& step);
  StepResult Execute(const script::Hold& step);
  StepResult Execute(const script::Place& step);
  StepResult Execute(const script::SetPref& step);
  StepResult Execute(const script::Expect& step);
  StepResult Execute(const script::ExpectLoadRefused& step);
  StepResult Execute(const script::LogMark& step);
  StepResult Execute(const script::AdSimulationSet& step);
  StepResult Execute(const script::Screenshot& step);
  StepResult Execute(const script::Dump& step);
  StepResult Execute(const script::Quit& step);
  StepResult Execute(const script::Autoplay& step);
  StepResult Execute(const script::AutoplayFor& step);

  /// Runs one frame; false when the run was stopped instead (see Game::StopReason).
  bool Frame();
  /// The failure of a step whose frames were cut short by a stop.
  StepResult Stopped() const;
  /// Runs at least `minimum_frames` frames, and more until `seconds` of unscaled time have
  /// passed; false when the run was stopped.
  bool RunUnscaled(double seconds, int minimum_frames);
  /// Runs frames with the autopilot playing until its run ends; false when the run was
  /// stopped. `report` receives the outcome's line.
  bool RunAutopilot(double timeout, AutopilotOutcome& outcome, std::string& report);

  Game& game_;
  const LogCapture& log_;
  std::size_t log_mark_ = 0;
  std::string failure_;
};

}  // namespace ark
