#pragma once
// Reading the build settings: content/config.toml, each key replaceable by the environment
// variable ARK_<KEY IN CAPITALS> (ARK_AD_SDK_KEY replaces ad_sdk_key). The optional [ads] table
// sets the simulated ad network (kits/ad_simulation_settings.h); each of its keys is replaced
// by ARK_ADS_<KEY IN CAPITALS> (ARK_ADS_LOAD_SECONDS replaces load_seconds).

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/build_settings.h"

namespace ark {

/// The value of an environment variable, or nullopt when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;
EnvironmentLookup ProcessEnvironment();

/// The settings of `file` with the environment's replacements. Every problem (unreadable file,
/// bad syntax, missing key, a value that is not text, an unknown key) is added to `errors`
/// with the file and key; the affected setting stays empty. Messages never contain values,
/// except those of the [ads] table (not secret), whose bad values leave the default standing.
BuildSettings ReadBuildSettings(const std::filesystem::path& file, const EnvironmentLookup& env,
                                std::vector<std::string>& errors);

}  // namespace ark
