/*
 * Holds the network's single shared state and the helpers through which its events reach the game.
 * Requests check for a world first, then post events stamped with that world's time; the queue
 * later dispatches them to the handlers.
 */
#include "kits/ad_sdk_state.h"

#include "platform/log.h"
#include "platform/world.h"

namespace ark {

AdSdkState& AdState() {
  static AdSdkState state;
  return state;
}

void ResetAdPlans() {
  AdSdkState& s = AdState();
  s.load_plan = AdFillPlan(s.simulation.load_pattern, s.simulation.fill_rate, s.simulation.seed);
  // Rate 1 makes each show succeed when there is no display pattern; fill_rate affects loads only.
  s.display_plan = AdFillPlan(s.simulation.display_pattern, 1, s.simulation.seed);
}

bool AdWorldAttached(std::string_view request) {
  if (AdState().world) return true;
  Log::Error("ad network: cannot " + std::string(request) +
             ": no world is attached (AdSdk::AttachWorld); the request is dropped.");
  return false;
}

// Dereferences the world unchecked, so callers must have made sure that one is attached.
double AdNow() {
  return AdState().world->time().unscaledTime();
}

AdInfo AdInfoFor(const std::string& unit) {
  AdInfo info;
  info.ad_unit_id = unit;
  info.network_name = "Simulated network";
  return info;
}

AdInfo AdFailure(const std::string& unit, AdError error, std::string message) {
  AdInfo info = AdInfoFor(unit);
  info.error = error;
  info.error_message = std::move(message);
  return info;
}

void DispatchAdEvent(RewardedAdEvent event, const std::string& unit, const AdInfo& info) {
  // A copy: a handler may add handlers.
  const auto handlers = AdState().handlers[static_cast<std::size_t>(event)];
  for (const auto& handler : handlers) handler(unit, info);
}

void PostAdEvent(RewardedAdEvent event, const std::string& unit, AdInfo info) {
  // Due at once, yet still queued, so handlers never run inside the caller. The unit and info are
  // held by the delivery itself and outlive the request.
  AdState().events.Post(
      AdNow(), [event, unit, info = std::move(info)] { DispatchAdEvent(event, unit, info); });
}

}  // namespace ark
