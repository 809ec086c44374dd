// Set-up of the simulated ad network: the world it runs in, its key and user, initialisation,
// handlers and the simulation settings.

#include "platform/ad_sdk.h"

#include <cmath>

#include "kits/ad_event_pump.h"
#include "kits/ad_key.h"
#include "kits/ad_sdk_state.h"
#include "platform/build_settings.h"
#include "platform/log.h"
#include "platform/world.h"

namespace ark {
namespace {

// The reason `simulation` is refused, naming the field; empty when it is accepted.
std::string SimulationFault(const AdSimulation& simulation) {
  // An empty pattern passes, as it holds no wrong character.
  auto bad_pattern = [](const std::string& pattern) {
    return pattern.find_first_not_of("+-") != std::string::npos;
  };
  // The negated comparison also refuses NaN, for which every ordered comparison is false; isfinite
  // then refuses infinity.
  if (!(simulation.init_seconds >= 0) || !std::isfinite(simulation.init_seconds))
    return "init_seconds must be a finite number >= 0";
  if (!(simulation.load_seconds >= 0) || !std::isfinite(simulation.load_seconds))
    return "load_seconds must be a finite number >= 0";
  // No isfinite is needed here: NaN fails both comparisons and infinity lies above 1.
  if (!(simulation.fill_rate >= 0 && simulation.fill_rate <= 1)) return "fill_rate must be 0..1";
  if (bad_pattern(simulation.load_pattern)) return "load_pattern may hold only '+' and '-'";
  if (bad_pattern(simulation.display_pattern)) return "display_pattern may hold only '+' and '-'";
  if (!(simulation.video_seconds > 0) || !std::isfinite(simulation.video_seconds))
    return "video_seconds must be a finite number > 0";
  if (!(simulation.revenue >= 0) || !std::isfinite(simulation.revenue))
    return "revenue must be a finite number >= 0";
  return {};
}

// Runs from the event queue after init_seconds for good and malformed keys alike, so the handlers
// hear of a failure as well. Only Starting moves on to Started; Failed stays.
void FinishInitialization() {
  AdSdkState& s = AdState();
  if (s.phase == AdSdkPhase::Starting) s.phase = AdSdkPhase::Started;
  const SdkConfiguration configuration{s.phase == AdSdkPhase::Started};
  Log::Info(configuration.initialized ? "ad network: initialised."
                                      : "ad network: initialisation failed (see above).");
  // Iterates over a copy, since a handler may add another handler and so reallocate the list.
  const auto handlers = s.initialized_handlers;
  for (const auto& handler : handlers) handler(configuration);
}

}  // namespace

// Attaching the same world again adds no second pump. Attaching another world redirects the
// network to it, and the former world's pump then delivers nothing.
void AdSdk::AttachWorld(World& world) {
  AdState().world = &world;
  if (!world.GetSystem<AdEventPump>()) world.AddSystem(std::make_unique<AdEventPump>(world));
}

void AdSdk::AddInitializedHandler(InitializedHandler handler) {
  AdState().initialized_handlers.push_back(std::move(handler));
}

// Accepted only before Initialize, which checks the key once; a later key would have no effect on
// the phase.
void AdSdk::SetSdkKey(std::string key) {
  AdSdkState& s = AdState();
  if (s.phase != AdSdkPhase::NotStarted) {
    Log::Error("ad network: the SDK key was set after initialisation; the new key is ignored.");
    return;
  }
  s.key = std::move(key);
  // Kept apart from the key's content: an empty key that was set is reported as a fault instead of
  // falling back to the build settings.
  s.key_set = true;
}

void AdSdk::SetUserId(std::string user_id) {
  AdState().user_id = std::move(user_id);
}

// Works once: any phase but NotStarted, even Failed, turns a further call away until Reset. The
// phase is decided here, but the handlers are told later through the queue.
void AdSdk::Initialize() {
  if (!AdWorldAttached("initialise")) return;
  AdSdkState& s = AdState();
  if (s.phase != AdSdkPhase::NotStarted) {
    Log::Info("ad network: initialisation asked for again; the first one stands.");
    return;
  }
  s.key_fault = AdKeyFault(s.key_set ? s.key : BuildSettings::Current().ad_sdk_key);
  s.phase = s.key_fault.empty() ? AdSdkPhase::Starting : AdSdkPhase::Failed;
  if (!s.key_fault.empty())
    Log::Error(
        "ad network: the SDK key (ad_sdk_key of the build settings) is malformed: " + s.key_fault +
        "; initialisation failed and rewarded adverts will not load this run.");
  // Posted for a malformed key too, so the failure reaches the handlers with the same delay as a
  // success.
  s.events.Post(AdNow() + s.simulation.init_seconds, FinishInitialization);
}

// False while initialisation is still under way, as well as before it and after a failure.
bool AdSdk::initialized() {
  return AdState().phase == AdSdkPhase::Started;
}

void AdSdk::AddRewardedAdHandler(RewardedAdEvent event, EventHandler handler) {
  // The event's numeric value is the index into the array of handler lists, which has eight slots.
  AdState().handlers[static_cast<std::size_t>(event)].push_back(std::move(handler));
}

// All or nothing: one bad field leaves the previous settings and the progress of their plans
// untouched.
bool AdSdk::SetSimulation(const AdSimulation& simulation) {
  if (const std::string fault = SimulationFault(simulation); !fault.empty()) {
    Log::Error("ad network: simulation settings refused: " + fault +
               "; the previous settings stay.");
    return false;
  }
  AdState().simulation = simulation;
  // The plans hold copies of the pattern, rate and seed, so they must be rebuilt to follow the new
  // settings. Both patterns restart at their first character; loads already under way keep the
  // outcome they drew.
  ResetAdPlans();
  return true;
}

const AdSimulation& AdSdk::simulation() {
  return AdState().simulation;
}

// Drops handlers, units, pending events and the attached world along with the settings, so
// AttachWorld and the handler calls are needed again before the next Initialize.
void AdSdk::Reset() {
  AdState() = AdSdkState{};
  ResetAdPlans();
}

}  // namespace ark
