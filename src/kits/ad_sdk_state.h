#pragma once
// What the simulated ad network knows, shared by the parts of the kit: settings, handlers, the
// state of each ad unit and the deliveries waiting for their time.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "kits/ad_event_queue.h"
#include "kits/ad_fill_plan.h"
#include "platform/ad_sdk.h"
#include "platform/handle.h"

namespace ark {

class GameObject;
class World;

enum class AdSdkPhase { NotStarted, Starting, Started, Failed };
enum class AdUnitState { Empty, Loading, Ready };

struct AdUnit {
  AdUnitState state = AdUnitState::Empty;
  int loads = 0;  // load requests
  int fills = 0;  // loads answered with an advert
  int shows = 0;  // show requests that found an advert ready
};

struct AdSdkState {
  World* world = nullptr;
  bool key_set = false;
  std::string key;  // secret: never logged
  std::string user_id;
  AdSdkPhase phase = AdSdkPhase::NotStarted;
  std::string key_fault;  // why initialisation failed
  AdSimulation simulation;
  AdFillPlan load_plan;
  AdFillPlan display_plan;
  std::vector<AdSdk::InitializedHandler> initialized_handlers;
  std::array<std::vector<AdSdk::EventHandler>, 8> handlers;  // by RewardedAdEvent
  std::map<std::string, AdUnit, std::less<>> units;
  AdEventQueue events;
  std::uint64_t showing = 0;  // serial of the video on screen; 0 = none
  std::uint64_t shows_started = 0;
  Handle<GameObject> debugger;
};

AdSdkState& AdState();
/// Restarts the fill plans from the current simulation settings.
void ResetAdPlans();
/// True when a world is attached; else an error line saying which `request` is refused.
bool AdWorldAttached(std::string_view request);
/// Unscaled time of the attached world. [Units: s]
double AdNow();
/// A record for `unit` from the simulated network.
AdInfo AdInfoFor(const std::string& unit);
AdInfo AdFailure(const std::string& unit, AdError error, std::string message);
/// Calls every handler of `event`; only from a delivery.
void DispatchAdEvent(RewardedAdEvent event, const std::string& unit, const AdInfo& info);
/// Dispatches `event` at the attached world's next delivery.
void PostAdEvent(RewardedAdEvent event, const std::string& unit, AdInfo info);

}  // namespace ark
