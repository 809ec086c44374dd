/*
 * Drives the ad event queue on unscaled time, but only for the world that is currently attached.
 */
#include "kits/ad_event_pump.h"

#include "kits/ad_sdk_state.h"
#include "platform/world.h"

namespace ark {

AdEventPump::~AdEventPump() {
  AdSdkState& s = AdState();
  // Another world may have been attached since; its pending events must survive this one's end.
  if (s.world != &world_) return;
  s.world = nullptr;
  s.events.Clear();
  s.showing = 0;
  s.debugger = {};
}

void AdEventPump::Render() {
  if (AdState().world == &world_) AdState().events.DeliverDue(world_.time().unscaledTime());
}

}  // namespace ark
