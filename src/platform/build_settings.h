#pragma once
// Settings fixed for one build of the game: identifiers and addresses of the services it talks
// to. The host reads them from content/config.toml (each can be overridden by an environment
// variable) and installs them before the first scene loads; the game only reads them.

#include <string>

#include "platform/ad_sdk.h"

namespace ark {

struct BuildSettings {
  /// Key of the ad network account. Secret: never write it to the log.
  std::string ad_sdk_key;
  /// Ad unit that serves rewarded videos.
  std::string rewarded_unit_id;
  /// The maker's id in the application store, for the "more games" page.
  std::string developer_id;
  /// The application store's address, e.g. "https://store.example.com"; its pages lie under
  /// "/store/apps/dev?id=" (a maker's apps) and "/store/apps/details?id=" (one app).
  std::string store_url_prefix;
  std::string privacy_policy_url;
  /// Service that tells the current date, so daily prizes do not trust the device clock.
  std::string world_clock_url;
  /// False: daily prizes go by the device clock and the service is never asked.
  bool use_world_clock_api = true;
  /// Longest a web request may take, connecting included. [Units: s] [Limit: > 0]
  double web_request_timeout_seconds = 10.0;
  /// The game's own id in the application store, e.g. "com.arkhauler.game".
  std::string application_id;
  /// The most objects one scene may hold, templates' objects included; a larger scene is
  /// refused rather than filling memory.
  int scene_object_limit = 200000;
  /// How the simulated ad network behaves (the [ads] table); the host hands it to AdSdk.
  AdSimulation ads;

  /// The installed settings; all empty until the host installs them.
  static const BuildSettings& Current();
  static void Install(BuildSettings settings);
};

}  // namespace ark
