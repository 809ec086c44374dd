// The mediation debugger: a screen (and, without a window, log lines) with the state of the
// SDK and of each ad unit.

#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "kits/ad_sdk_state.h"
#include "kits/video_panel_widgets.h"
#include "platform/log.h"
#include "platform/window.h"
#include "platform/world.h"

namespace ark {
namespace {

// Only the Failed phase carries a detail, the key fault stored by AdSdk::Initialize. That text
// describes the key without quoting it, so it can go on screen and into the log.
std::string PhaseText(const AdSdkState& s) {
  switch (s.phase) {
    case AdSdkPhase::NotStarted:
      return "not initialised";
    case AdSdkPhase::Starting:
      return "initialising";
    case AdSdkPhase::Started:
      return "initialised";
    case AdSdkPhase::Failed:
      return "initialisation failed: the key is malformed (" + s.key_fault + ")";
  }
  return "unknown";
}

std::string UnitText(const AdUnit& unit) {
  switch (unit.state) {
    case AdUnitState::Empty:
      return "no advert";
    case AdUnitState::Loading:
      return "loading";
    case AdUnitState::Ready:
      return "ready";
  }
  return "unknown";
}

std::string SimulationText(const AdSimulation& sim) {
  std::ostringstream text;
  text << std::fixed << std::setprecision(2) << "Simulation: load " << sim.load_seconds
       << " s, fill rate " << sim.fill_rate << ", load pattern '" << sim.load_pattern
       << "', display pattern '" << sim.display_pattern << "', video " << sim.video_seconds
       << " s, "
       << (sim.reward_order == RewardOrder::RewardThenHidden ? "reward before hidden"
                                                             : "hidden before reward");
  return text.str();
}

// A world without a Renderer system counts as headless too.
bool Headless(const World& world) {
  const auto* renderer = world.GetSystem<Renderer>();
  return !renderer || renderer->headless();
}

// Shows the lines as a snapshot: the text is built once, so later changes of state appear only
// when the debugger is asked for again.
void OpenPanel(World& world, const std::vector<std::string>& lines) {
  using namespace kit_widgets;
  AdSdkState& s = AdState();
  // At most one debugger panel is kept: an earlier one that is still open is destroyed before its
  // replacement is built.
  if (GameObject* open = s.debugger.get()) world.Destroy(*open);
  GameObject& root = Overlay(world, "Mediation Debugger", 1010);
  Fill(Area(root, "Backdrop", {0, 0}, {1, 1}), {0.08f, 0.09f, 0.12f, 0.96f});
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  Label(Area(root, "Report", {0.04f, 0.04f}, {0.9f, 0.96f}), text, 32, TextAnchor::UpperLeft);
  TextButton(root, "Close", "X", {0.92f, 0.88f}, {0.98f, 0.97f}).AddListener([&world, &root] {
    world.Destroy(root);
  });
  // Remembered so that the next call can find this panel; the pump's destructor clears it when the
  // attached world ends.
  s.debugger = Handle<GameObject>(&root);
}

// The SDK's state and each ad unit's, one line each.
std::vector<std::string> AdDebuggerLines() {
  const AdSdkState& s = AdState();
  std::vector<std::string> lines{"Mediation debugger", "SDK: " + PhaseText(s),
                                 "User id: " + (s.user_id.empty() ? "(none)" : s.user_id),
                                 SimulationText(s.simulation)};
  if (s.units.empty()) lines.push_back("No ad unit has been asked for yet.");
  // Units come out in name order, since they are held in a map. The counts need not agree: three
  // requests of which one was refused and one found no advert read "3 loads, 1 filled".
  for (const auto& [name, unit] : s.units)
    lines.push_back("Unit '" + name + "': " + UnitText(unit) + "; " + std::to_string(unit.loads) +
                    " loads, " + std::to_string(unit.fills) + " filled, " +
                    std::to_string(unit.shows) + " shown");
  if (s.showing != 0) lines.push_back("A video is on screen.");
  return lines;
}

}  // namespace

// Gathers the lines once and uses them for both outputs, so the log and the panel agree. The world
// check comes first because the world pointer is dereferenced right after it.
void AdSdk::ShowMediationDebugger() {
  if (!AdWorldAttached("show the mediation debugger")) return;
  World& world = *AdState().world;
  const std::vector<std::string> lines = AdDebuggerLines();
  // Logging is an addition for runs without a window; the panel is opened in either case.
  if (Headless(world))
    for (const std::string& line : lines) Log::Info("ad debugger: " + line);
  OpenPanel(world, lines);
}

}  // namespace ark
