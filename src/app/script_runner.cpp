#include "app/script_runner.h"

#include <cmath>
#include <sstream>

#include "app/autopilot.h"
#include "app/game.h"
#include "app/script_parser.h"
#include "app/state_dump.h"
#include "app/stored_value.h"
#include "platform/button.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "platform/time.h"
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

std::string Number(double value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

// The component on `object` whose registered type is, or derives from, `type`.
Component* FindComponent(const GameObject& object, const TypeInfo& type) {
  for (const auto& c : object.components())
    if (const TypeInfo* own = c->type(); own && own->IsA(type)) return c.get();
  return nullptr;
}

// The argument as the operation takes it; nullopt with `error` set when it cannot be.
std::optional<OpArg> OperationArgument(const Argument& arg, ArgKind wanted, World& world,
                                       std::string& error) {
  if (wanted == ArgKind::String && arg.kind != Argument::Kind::None) return arg.text;
  switch (arg.kind) {
    case Argument::Kind::None:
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
  if (game_.stopReason() != Game::StopReason::None) return false;
  game_.RunFrame();
  return true;
}

bool ScriptRunner::RunUnscaled(double seconds, int minimum_frames) {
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
  const double frames =
      std::ceil(seconds / frame_time) * static_cast<double>(ScriptRunner::kWaitFramesPerExpected) +
      static_cast<double>(ScriptRunner::kWaitFramesAllowance);
  constexpr double kMost = 9e18;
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
  for (long long n = 0; time.time() < target; ++n) {
    if (n == cap)
      return {false, "expected " + Number(step.seconds) + " s of game time to pass within " +
                         std::to_string(cap) + " frames but found " + Number(time.time() - start) +
                         " s passed (time scale " + Number(time.timeScale()) + ")"};
    if (!Frame()) return Stopped();
  }
  return {};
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
  const TypeInfo* type = Registry::Instance().Find(step.component);
  if (!type) return {false, "expected a component type " + step.component + " but found none"};
  Component* component = FindComponent(*object, *type);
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
  const bool ran = Frame();
  input.Release(step.key);
  if (!ran) return Stopped();
  return {};
}

ScriptRunner::StepResult ScriptRunner::Execute(const Hold& step) {
  Input& input = game_.world().input();
  for (Key key : step.keys) input.Press(key);
  const bool ran = RunUnscaled(step.seconds, 1);
  for (Key key : step.keys) input.Release(key);
  if (!ran) return Stopped();
  return {};
}

ScriptRunner::StepResult ScriptRunner::Execute(const SetPref& step) {
  KeyValueStore& store = game_.store();
  std::visit(
      [&](const auto& value) {
        using V = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<V, std::int32_t>)
          store.SetInt(step.key, value);
        else if constexpr (std::is_same_v<V, float>)
          store.SetFloat(step.key, value);
        else
          store.SetString(step.key, value);
      },
      step.value);
  return {};
}

ScriptRunner::StepResult ScriptRunner::Execute(const ExpectPref& step) {
  const auto stored = ReadStoredValue(game_.store(), step.key);
  if (!stored)
    return {false, "expected " + step.key + " = " + step.expected + " but found no value"};
  if (StoredValueMatches(*stored, step.expected)) return {};
  return {false, "expected " + step.key + " = " + step.expected + " but found " +
                     DescribeStoredValue(*stored)};
}

ScriptRunner::StepResult ScriptRunner::Execute(const ExpectActive& step) {
  const GameObject* object = game_.world().FindIncludingInactive(step.path);
  const char* wanted = step.active ? "active" : "inactive";
  if (!object)
    return {false, "expected " + step.path + " to be " + wanted + " but found no such object"};
  if (object->activeInHierarchy() == step.active) return {};
  return {false, "expected " + step.path + " to be " + wanted + " but found it " +
                     (step.active ? "inactive" : "active")};
}

ScriptRunner::StepResult ScriptRunner::Execute(const ExpectText& step) {
  const GameObject* object = game_.world().FindIncludingInactive(step.path);
  if (!object) return {false, "expected an object at " + step.path + " but found none"};
  const Text* text = object->GetComponent<Text>();
  if (!text) return {false, "expected a Text on " + step.path + " but found none"};
  if (text->text == step.text) return {};
  return {false, "expected " + step.path + " to read " + Quoted(step.text) + " but found " +
                     Quoted(text->text)};
}

ScriptRunner::StepResult ScriptRunner::Execute(const ExpectLog& step) {
  if (log_.Contains(step.fragment)) return {};
  return {false, "expected a log line containing " + Quoted(step.fragment) +
                     " but found none among " + std::to_string(log_.Lines().size()) + " lines"};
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
  if (outcome != AutopilotOutcome::Failed) return {};
  return {false,
          "expected the level to go on for " + Number(step.seconds) + " s but found " + report};
}

}  // namespace ark
