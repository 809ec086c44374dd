/*
 * Carries out scenario commands one at a time: Run visits each command's action, the matching
 * Execute overload acts on the game, and the returned StepResult decides whether to go on, end
 * well or stop with a message. Steps that need frames get them through Frame(), which refuses once
 * the game has a stop reason; that false travels back up and becomes Stopped(). Condition steps
 * share CheckCondition, fed with the game, the log and log_mark_, which a log-mark step sets.
 * Objects are looked up by path in each step, so no object pointer is kept between commands.
 */
#include "app/script_runner.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "app/autopilot.h"
#include "app/game.h"
#include "app/script_arguments.h"
#include "app/script_conditions.h"
#include "app/script_field.h"
#include "app/script_parser.h"
#include "app/state_dump.h"
#include "app/stored_value.h"
#include "kits/ad_simulation_settings.h"
#include "platform/ad_sdk.h"
#include "platform/button.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/registry.h"
#include "platform/scenes.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "platform/world.h"

namespace ark {
namespace {

using namespace script;

// Why a step that needs frames could not run them all.
std::string StopMessage(Game::StopReason reason) {
  switch (reason) {
    case Game::StopReason::Signal:
      return "the run was stopped by a signal during this step";
    case Game::StopReason::WindowClosed:
      return "the window was closed before this step ended";
    case Game::StopReason::Quit:
      return "the game quit before this step ended";
    case Game::StopReason::None:
      break;
  }
  return "the run stopped during this step";
}

// The argument as the operation takes it; nullopt with `error` set when it cannot be.
std::optional<OpArg> OperationArgument(const Argument& arg, ArgKind wanted, World& world,
                                       std::string& error) {
  // Text wins over the parsed kind: for an operation taking text, 5 or @Canvas/Menu goes through
  // as written instead of becoming an integer or an object.
  if (wanted == ArgKind::String && arg.kind != Argument::Kind::None) return arg.text;
  switch (arg.kind) {
    case Argument::Kind::None:
      // No argument written is a valid result, unlike nullopt; CallOperation then decides whether
      // the operation accepts it.
      return OpArg{};
    case Argument::Kind::Int:
      return arg.int_value;
    case Argument::Kind::Float:
      return arg.float_value;
    case Argument::Kind::Bool:
      return arg.bool_value;
    case Argument::Kind::Text:
      return arg.text;
    case Argument::Kind::Object:
      break;
  }
  const std::string path = arg.text.substr(1);
  if (GameObject* target = world.FindIncludingInactive(path)) return Handle<GameObject>(target);
  error = "expected an object at " + path + " for the argument but found none";
  return std::nullopt;
}

}  // namespace

int ScriptRunner::Run(const Script& script) {
  for (const ScriptCommand& command : script.commands) {
    // The overload is picked by the action's type, so a new command type needs an Execute of its
    // own.
    const StepResult result =
        std::visit([this](const auto& step) { return Execute(step); }, command.action);
    if (!result.failure.empty()) {
      failure_ = FormatScriptMessage(script.file, command.line, result.failure);
      return 1;
    }
    if (result.quit) return 0;
  }
  return 0;
}

bool ScriptRunner::Frame() {
  // Read before the frame, not after: a frame during which the game quits still returns true, and
  // the next call returns false. A step whose goal is met by that frame therefore passes.
  if (game_.stopReason() != Game::StopReason::None) return false;
  game_.RunFrame();
  return true;
}

bool ScriptRunner::RunUnscaled(double seconds, int minimum_frames) {
  // Taking off the tolerance keeps rounding in the clock from costing an extra frame when it lands
  // just short of the target.
  const double target = game_.world().time().unscaledTime() + seconds - kClockTolerance;
  for (int n = 0; n < minimum_frames || game_.world().time().unscaledTime() < target; ++n)
    if (!Frame()) return false;
  return true;
}

ScriptRunner::StepResult ScriptRunner::Stopped() const {
  return {false, StopMessage(game_.stopReason())};
}

ScriptRunner::StepResult ScriptRunner::Execute(const Load& step) {
  std::string error;
  if (game_.LoadScene(step.scene, error)) return {};
  return {false, "expected scene " + step.scene + " to load but found: " + error};
}

namespace {

// The frames a wait may take, computed in floating point and saturated, so that no wait or
// frame time can overflow it.
long long WaitFrameCap(double seconds, double frame_time) {
  // For 1 s at 0.02 s a frame, 50 frames are expected, so the cap is 50 * 100 + 600 = 5600. The
  // fixed part leaves very short waits some room.
  const double frames =
      std::ceil(seconds / frame_time) * static_cast<double>(ScriptRunner::kWaitFramesPerExpected) +
      static_cast<double>(ScriptRunner::kWaitFramesAllowance);
  constexpr double kMost = 9e18;
  // The negated test also catches NaN, which compares false with everything; converting NaN or a
  // value beyond long long would be undefined.
  return !(frames < kMost) ? static_cast<long long>(kMost) : static_cast<long long>(frames);
}

}  // namespace

ScriptRunner::StepResult ScriptRunner::Execute(const Frames& step) {
  for (long long n = 0; n < step.count; ++n)
    if (!Frame()) return Stopped();
  return {};
}

ScriptRunner::StepResult ScriptRunner::Execute(const Wait& step) {
  Time& time = game_.world().time();
  const double start = time.time();
  const double target = start + step.seconds - kClockTolerance;
  const long long cap = WaitFrameCap(step.seconds, game_.nominalFrameTime());
  // The clock is tested before the cap, so a wait met by the last allowed frame passes. At time
  // scale 0 the clock stands still and the cap is what ends the loop.
  for (long long n = 0; time.time() < target; ++n) {
    if (n == cap)
      return {false, "expected " + NumberText(step.seconds) + " s of game time to pass within " +
                         std::to_string(cap) + " frames but found " +
                         NumberText(time.time() - start) + " s passed (time scale " +
                         NumberText(time.timeScale()) + ")"};
    if (!Frame()) return Stopped();
  }
  return {};
}

ScriptRunner::StepResult ScriptRunner::Execute(const WaitUntil& step) {
  Time& time = game_.world().time();
  const double target = time.time() + step.timeout - kClockTolerance;
  const long long cap = WaitFrameCap(step.timeout, game_.nominalFrameTime());
  const ConditionSources sources{game_, log_, log_mark_};
  for (long long n = 0;; ++n) {
    // Checked before the timeout and the cap, so a condition that comes true on the very frame
    // that reaches the limit still passes, and a timeout of 0 gives one check without a frame.
    const ConditionCheck check = CheckCondition(step.condition, sources);
    if (check.holds) return {};
    if (time.time() >= target)
      return {false, "expected " + check.expected + " within " + NumberText(step.timeout) +
                         " s but found " + check.found};
    if (n == cap)
      return {false, "expected " + check.expected + " within " + std::to_string(cap) +
                         " frames (time scale " + NumberText(time.timeScale()) + ") but found " +
                         check.found};
    if (!Frame()) return Stopped();
  }
}

ScriptRunner::StepResult ScriptRunner::Execute(const WaitUntilWall& step) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  const auto frame = std::chrono::duration<double>(game_.nominalFrameTime());
  const ConditionSources sources{game_, log_, log_mark_};
  for (long long n = 1;; ++n) {
    const ConditionCheck check = CheckCondition(step.condition, sources);
    if (check.holds) return {};
    if (Clock::now() - start >= std::chrono::duration<double>(step.timeout))
      return {false, "expected " + check.expected + " within " + NumberText(step.timeout) +
                         " s of wall-clock time but found " + check.found};
    if (!Frame()) return Stopped();
    // Deadlines are counted from start, not from the previous frame, so sleep errors do not add
    // up: at 0.02 s a frame, the third deadline is start + 0.06 s. After a slow frame the deadline
    // may already be past; the sleep then returns at once and later frames catch up.
    std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(frame * n));
  }
}

ScriptRunner::StepResult ScriptRunner::Execute(const WaitReal& step) {
  if (!RunUnscaled(step.seconds, 0)) return Stopped();
  return {};
}

ScriptRunner::StepResult ScriptRunner::Execute(const Press& step) {
  GameObject* object = game_.world().FindIncludingInactive(step.path);
  if (!object) return {false, "expected an object at " + step.path + " but found none"};
  Button* button = object->GetComponent<Button>();
  if (!button) return {false, "expected a Button on " + step.path + " but found none"};
  if (button->Press()) return {};
  return {false, "expected " + step.path + " to take a press but found it " +
                     (button->isActiveAndEnabled() ? "not interactable" : "inactive")};
}

ScriptRunner::StepResult ScriptRunner::Execute(const Call& step) {
  World& world = game_.world();
  GameObject* object = world.FindIncludingInactive(step.path);
  if (!object) return {false, "expected an object at " + step.path + " but found none"};
  // The lookups go from object to type to component to operation, so the message names the first
  // thing missing. The operation must be known before the argument is converted, since op->arg
  // says which kind it wants.
  const TypeInfo* type = Registry::Instance().Find(step.component);
  if (!type) return {false, "expected a component type " + step.component + " but found none"};
  Component* component = FindRegisteredComponent(*object, *type);
  if (!component)
    return {false, "expected a " + step.component + " on " + step.path + " but found none"};
  const OperationInfo* op = type->FindOperation(step.operation);
  if (!op)
    return {false, "expected an operation " + step.operation + " of " + step.component +
                       " but found none"};
  std::string error;
  const std::optional<OpArg> arg = OperationArgument(step.argument, op->arg, world, error);
  if (!arg) return {false, error};
  if (CallOperation(*component, step.operation, *arg)) return {};
  return {false, "expected " + step.operation + " of " + step.component + " to take " +
                     ArgKindName(op->arg) + (op->arg == ArgKind::Object ? " (@PATH)" : "") +
                     " but found " +
                     (step.argument.text.empty() ? "none" : Quoted(step.argument.text))};
}

ScriptRunner::StepResult ScriptRunner::Execute(const KeyDown& step) {
  Input& input = game_.world().input();
  input.Press(step.key);
  // The result is kept rather than returned at once, so that the key is released even when the
  // frame was refused; otherwise it would stay down.
  const bool ran = Frame();
  input.Release(step.key);
  if (!ran) return Stopped();
  return {};
}

ScriptRunner::StepResult ScriptRunner::Execute(const Hold& step) {
  Input& input = game_.world().input();
  for (Key key : step.keys) input.Press(key);
  // At least one frame runs, so a hold of 0 s still reaches the game. The keys go down together
  // before it and come up together after the last one.
  const bool ran = RunUnscaled(step.seconds, 1);
  for (Key key : step.keys) input.Release(key);
  if (!ran) return Stopped();
  return {};
}

ScriptRunner::StepResult ScriptRunner::Execute(const Place& step) {
  GameObject* object = game_.world().FindIncludingInactive(step.path);
  if (!object) return {false, "expected an object at " + step.path + " but found none"};
  Transform& transform = object->transform();
  transform.SetPosition({step.x, step.y, step.z});
  // Without a yaw the rotation is left as it is; with one, pitch and roll are reset to 0.
  if (step.yaw) transform.SetRotation(EulerToQuat({0, *step.yaw, 0}));
  if (Rigidbody* body = object->GetComponent<Rigidbody>()) {
    // Speed gathered before the move would otherwise carry the object away from its new place.
    body->SetVelocity({0, 0, 0});
    body->SetAngularVelocity({0, 0, 0});
    body->WakeUp();
  }
  return {};
}

ScriptRunner::StepResult ScriptRunner::Execute(const SetPref& step) {
  WriteStoredValue(game_.store(), step.key, step.value);
  return {};
}

ScriptRunner::StepResult ScriptRunner::Execute(const Expect& step) {
  const ConditionCheck check = CheckCondition(step.condition, {game_, log_, log_mark_});
  if (check.holds) return {};
  return {false, "expected " + check.expected + " but found " + check.found};
}

ScriptRunner::StepResult ScriptRunner::Execute(const ExpectLoadRefused& step) {
  // Taken before the attempt, as the name to compare with afterwards. A refusal must pass three
  // checks: the load reports failure, the active scene has the same name, and the reason contains
  // the fragment.
  const std::string open = game_.world().scenes().activeSceneName();
  std::string error;
  if (game_.LoadScene(step.scene, error))
    return {false, "expected scene " + step.scene + " to be refused but found it loaded"};
  if (game_.world().scenes().activeSceneName() != open)
    return {false, "expected scene " + open + " to stay open but found " +
                       game_.world().scenes().activeSceneName()};
  if (error.find(step.fragment) != std::string::npos) return {};
  return {false, "expected the refusal of " + step.scene + " to say " + Quoted(step.fragment) +
                     " but found " + Quoted(error)};
}

ScriptRunner::StepResult ScriptRunner::Execute(const LogMark&) {
  log_mark_ = log_.written();
  return {};
}

ScriptRunner::StepResult ScriptRunner::Execute(const AdSimulationSet& step) {
  // Edits a local copy of the current settings, so the other values are kept, and the && stops a
  // key or value that was not accepted from reaching the SDK.
  AdSimulation simulation = AdSdk::simulation();
  std::string error;
  if (SetAdSimulationValue(simulation, step.key, step.value, error) &&
      AdSdk::SetSimulation(simulation))
    return {};
  return {false, "expected the ad network to take " + step.key + " " + step.value +
                     " but found it refused (see the log)" + (error.empty() ? "" : ": " + error)};
}

ScriptRunner::StepResult ScriptRunner::Execute(const Screenshot& step) {
  if (game_.host().SaveScreenshot(step.file)) return {};
  return {false, "expected a screenshot in " + step.file + " but found it could not be saved"};
}

ScriptRunner::StepResult ScriptRunner::Execute(const Dump& step) {
  std::string error;
  if (WriteStateDump(game_.world(), step.file, error)) return {};
  return {false, "expected to write the dump but found: " + error};
}

ScriptRunner::StepResult ScriptRunner::Execute(const Quit&) {
  return {true, {}};
}

bool ScriptRunner::RunAutopilot(double timeout, AutopilotOutcome& outcome, std::string& report) {
  Autopilot pilot(game_.world(), timeout);
  game_.SetAutopilot(&pilot);
  bool ran = true;
  while (ran && pilot.outcome() == AutopilotOutcome::Running) ran = Frame();
  // The pilot lives on this stack frame, so the game must let go of it before the return, after a
  // stop too. Callers test the returned bool first, because a stop can leave the outcome at
  // Running.
  game_.SetAutopilot(nullptr);
  outcome = pilot.outcome();
  report = pilot.report();
  return ran;
}

ScriptRunner::StepResult ScriptRunner::Execute(const Autoplay& step) {
  AutopilotOutcome outcome{};
  std::string report;
  if (!RunAutopilot(step.timeout.value_or(game_.options().timeout), outcome, report))
    return Stopped();
  if (outcome == AutopilotOutcome::Completed) return {};
  return {false, "expected the level to be completed but found " + report};
}

ScriptRunner::StepResult ScriptRunner::Execute(const AutoplayFor& step) {
  AutopilotOutcome outcome{};
  std::string report;
  if (!RunAutopilot(step.seconds, outcome, report)) return Stopped();
  // Running out of time with the level still going passes here, while autoplay accepts nothing but
  // Completed.
  if (outcome != AutopilotOutcome::Failed) return {};
  return {false,
          "expected the level to go on for " + NumberText(step.seconds) + " s but found " + report};
}

}  // namespace ark
