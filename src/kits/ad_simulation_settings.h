#pragma once
// The simulated ad network's settings by name, as config.toml's [ads] table, the ARK_ADS_*
// variables and scenario scripts write them: every value is read from text and checked
// against its limits, so a bad one is refused where it is written.
//
//   init_seconds     from Initialize to the initialised handlers (s, >= 0)
//   load_seconds     latency of a load (s, >= 0)
//   fill_rate        share of loads that fill without a pattern (0..1)
//   load_pattern     fills ('+') and no fills ('-') of successive loads, e.g. "--+"; "" = rate
//   display_pattern  shown ('+') or display failed ('-') for successive shows; "" = shown
//   video_seconds    length of a video (s, > 0)
//   reward_order     reward-then-hidden or hidden-then-reward
//   revenue          paid per display (USD, >= 0)
//   seed             seed of the fill-rate draws (0 .. 4294967295)

#include <string>
#include <string_view>
#include <vector>

#include "platform/ad_sdk.h"

namespace ark {

/// Sets the setting `key` of `simulation` from `text`; false with `error` set (what the key
/// takes, without the key's name) when the value does not fit, or the key is unknown.
bool SetAdSimulationValue(AdSimulation& simulation, std::string_view key, std::string_view text,
                          std::string& error);
/// Every key, in the order above.
std::vector<std::string_view> AdSimulationKeys();
/// "init_seconds, load_seconds, ...".
std::string AdSimulationKeyList();

}  // namespace ark
