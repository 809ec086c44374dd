/*
 * Builds the settings from the struct's own defaults, a TOML file and environment variables.
 * Tables that pair a key name with a pointer to its member drive both the file and the environment
 * readers, so a new text, flag or seconds key needs one row here besides its member. Texts are
 * taken from the environment first and the file then skips them; flags, seconds and the ad values
 * are read from the file first and overwritten by the environment. Problems are collected in the
 * caller's error list, and the reading goes on with whatever value the setting already has.
 */
#include "app/build_settings_file.h"

#include <toml++/toml.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <sstream>

#include "app/parse_number.h"
#include "kits/ad_simulation_settings.h"

namespace ark {
namespace {

// Pairs a text key with its member, so one loop can assign any of them through `settings.*member`.
struct SettingKey {
  const char* name;
  std::string BuildSettings::*member;
};

// ReadFile's `replaced` flags use the same index as these rows. The stated size must match the row
// count: a surplus element would have a null name, from which no string_view can be made.
constexpr std::array<SettingKey, 7> kKeys = {{
    {"ad_sdk_key", &BuildSettings::ad_sdk_key},
    {"rewarded_unit_id", &BuildSettings::rewarded_unit_id},
    {"developer_id", &BuildSettings::developer_id},
    {"store_url_prefix", &BuildSettings::store_url_prefix},
    {"privacy_policy_url", &BuildSettings::privacy_policy_url},
    {"world_clock_url", &BuildSettings::world_clock_url},
    {"application_id", &BuildSettings::application_id},
}};

// Settings that are not texts have a sound default, so a file without them is no problem.
struct FlagKey {
  const char* name;
  bool BuildSettings::*member;
};
struct SecondsKey {
  const char* name;
  double BuildSettings::*member;
};
constexpr FlagKey kFlagKeys[] = {{"use_world_clock_api", &BuildSettings::use_world_clock_api}};
constexpr SecondsKey kSecondsKeys[] = {
    {"web_request_timeout_seconds", &BuildSettings::web_request_timeout_seconds}};

// Matches exactly: "TRUE", "1" and an empty text give nullopt, which the caller reports as a bad
// value.
std::optional<bool> ParseFlag(std::string_view text) {
  if (text == "true") return true;
  if (text == "false") return false;
  return std::nullopt;
}

// "0" and "-2" are refused just like text that does not parse.
std::optional<double> ParseSeconds(std::string_view text) {
  const std::optional<double> value = ParseNumber<double>(text);
  if (!value || *value <= 0) return std::nullopt;
  return value;
}

// `name` comes in as the prefix and grows into the result: "developer_id" becomes
// ARK_DEVELOPER_ID. The cast to unsigned char is needed because toupper is undefined for negative
// char values.
std::string EnvironmentName(std::string_view key, std::string name = "ARK_") {
  for (char c : key) name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

// Not in the tables above, so the environment is not asked for this key; it comes from the file or
// keeps its default.
constexpr const char* kObjectLimitKey = "scene_object_limit";
constexpr std::string_view kAdsTable = "ads";

// The generic lambda serves all three row types, since each has a `name`. A key read outside the
// tables must be listed here by hand, or ReadFile would use it and still report it as unknown.
bool IsKnownKey(std::string_view key) {
  auto named = [&](const auto& k) { return key == k.name; };
  return key == kObjectLimitKey || key == kAdsTable ||
         std::any_of(kKeys.begin(), kKeys.end(), named) ||
         std::any_of(std::begin(kFlagKeys), std::end(kFlagKeys), named) ||
         std::any_of(std::begin(kSecondsKeys), std::end(kSecondsKeys), named);
}

// Runs after the file has been read, so a good value overwrites the file's and a bad one leaves it
// standing. The messages give the variable's name but not its text.
void ReadTypedEnvironment(const EnvironmentLookup& env, BuildSettings& settings,
                          std::vector<std::string>& errors) {
  for (const FlagKey& key : kFlagKeys) {
    const std::string name = EnvironmentName(key.name);
    if (const std::optional<std::string> text = env(name)) {
      if (const std::optional<bool> flag = ParseFlag(*text))
        settings.*key.member = *flag;
      else
        errors.push_back(name + " is not true or false; the file's value is used");
    }
  }
  for (const SecondsKey& key : kSecondsKeys) {
    const std::string name = EnvironmentName(key.name);
    if (const std::optional<std::string> text = env(name)) {
      if (const std::optional<double> seconds = ParseSeconds(*text))
        settings.*key.member = *seconds;
      else
        errors.push_back(name + " is not a number of seconds above 0; the file's value is used");
    }
  }
}

// The file's values of the settings that are not texts; the environment is read after them.
void ReadTyped(const toml::table& table, const std::string& where, BuildSettings& settings,
               std::vector<std::string>& errors) {
  for (const FlagKey& key : kFlagKeys) {
    if (const toml::node* node = table.get(key.name)) {
      // Only a real TOML boolean counts; a quoted "true" is a text and is refused.
      if (const auto* flag = node->as_boolean())
        settings.*key.member = flag->get();
      else
        errors.push_back(where + ": key '" + key.name + "' is not true or false; it stays " +
                         (settings.*key.member ? "true" : "false"));
    }
  }
  for (const SecondsKey& key : kSecondsKeys) {
    if (const toml::node* node = table.get(key.name)) {
      // value<double>() also converts whole numbers, so both 10 and 10.0 are accepted.
      const std::optional<double> seconds = node->value<double>();
      // TOML can spell inf and nan as numbers, hence the finite check.
      if (seconds && std::isfinite(*seconds) && *seconds > 0)
        settings.*key.member = *seconds;
      else
        errors.push_back(where + ": key '" + key.name +
                         "' is not a number of seconds above 0; the default is kept");
    }
  }
}

// A number or text of the [ads] table as the text its setting is read from.
std::optional<std::string> AdValueText(const toml::node& node) {
  if (const auto* text = node.as_string()) return text->get();
  if (const auto* integer = node.as_integer()) return std::to_string(integer->get());
  if (const auto* real = node.as_floating_point()) {
    std::ostringstream out;
    // With 17 significant digits a double survives the trip through text: 0.1 is written as
    // 0.10000000000000001, which reads back as the same double.
    out.precision(std::numeric_limits<double>::max_digits10);
    out << real->get();
    return out.str();
  }
  // Booleans, dates, arrays and nested tables end here; the caller reports them.
  return std::nullopt;
}

void ReadAdsTable(const std::string& where, const toml::table& table, AdSimulation& ads,
                  std::vector<std::string>& errors) {
  for (const auto& [name, node] : table) {
    const std::string key(name.str());
    const std::optional<std::string> text = AdValueText(node);
    // This wording is for values without a text form: the `||` below then stops before
    // SetAdSimulationValue could supply its own.
    std::string error = "takes a number or a text";
    if (!text || !SetAdSimulationValue(ads, key, *text, error))
      errors.push_back(where + ": [ads] key '" + key + "' " + error + "; the default stays");
  }
}

void ReadAdsEnvironment(const EnvironmentLookup& env, AdSimulation& ads,
                        std::vector<std::string>& errors) {
  // Asks only for the names of known keys, so a misspelled ARK_ADS_ variable goes unnoticed
  // instead of being reported.
  for (std::string_view key : AdSimulationKeys()) {
    const std::string name = EnvironmentName(key, "ARK_ADS_");
    std::string error;
    if (const std::optional<std::string> value = env(name))
      if (!SetAdSimulationValue(ads, key, *value, error))
        errors.push_back(name + " " + error + "; the file's value stays");
  }
}

// Takes the file's values for the keys the environment does not replace.
void ReadFile(const std::filesystem::path& file, const std::vector<bool>& replaced,
              BuildSettings& settings, std::vector<std::string>& errors) {
  const std::string where = file.string();
  const char* const fallback = "; only settings from the environment are used";
  std::error_code ignored;
  // The error_code overload returns false instead of throwing. A directory is refused here as well
  // as a missing file.
  if (!std::filesystem::is_regular_file(file, ignored)) {
    errors.push_back(where + ": cannot be read" + fallback);
    return;
  }
  toml::table table;
  try {
    // A syntax error anywhere discards the whole file, as the table is assigned only after a full
    // parse.
    table = toml::parse_file(where);
  } catch (const toml::parse_error& e) {
    errors.push_back(where + ":" + std::to_string(e.source().begin.line) + ": " +
                     std::string(e.description()) + fallback);
    return;
  }
  for (std::size_t i = 0; i < kKeys.size(); ++i) {
    // A key the environment supplies may be missing or of the wrong type in the file without an
    // error.
    if (replaced[i]) continue;
    const SettingKey& key = kKeys[i];
    const toml::node* node = table.get(key.name);
    if (!node) {
      errors.push_back(where + ": key '" + key.name + "' is missing; it stays empty");
    } else if (const auto* text = node->as_string()) {
      settings.*key.member = text->get();
    } else {
      errors.push_back(where + ": key '" + key.name + "' is not a text; it stays empty");
    }
  }
  if (const toml::node* limit = table.get(kObjectLimitKey)) {
    // value_exact takes TOML integers only, so 2.0 is refused. The upper bound protects the cast:
    // with a 32-bit int, 3000000000 is above 2147483647 and the current limit stays.
    const std::optional<std::int64_t> value = limit->value_exact<std::int64_t>();
    if (value && *value > 0 && *value <= std::numeric_limits<int>::max())
      settings.scene_object_limit = static_cast<int>(*value);
    else
      errors.push_back(where + ": key '" + kObjectLimitKey + "' is not a whole number above 0; " +
                       std::to_string(settings.scene_object_limit) + " is used");
  }
  ReadTyped(table, where, settings, errors);
  if (const toml::node* ads = table.get(kAdsTable)) {
    if (const toml::table* ads_table = ads->as_table())
      ReadAdsTable(where, *ads_table, settings.ads, errors);
    else
      errors.push_back(where + ": key 'ads' is not a table; the ad network keeps its defaults");
  }
  // Catches misspellings. Names are case-sensitive: "developer_ID" is reported here, and
  // developer_id above as missing unless the environment supplies it.
  for (const auto& [name, node] : table)
    if (!IsKnownKey(name.str()))
      errors.push_back(where + ": unknown key '" + std::string(name.str()) + "' is ignored");
}

}  // namespace

EnvironmentLookup ProcessEnvironment() {
  return [](const std::string& name) -> std::optional<std::string> {
    // The text is copied at once, since later changes to the environment may invalidate the
    // pointer. A variable that is set but empty yields an empty text, not nullopt, and so blanks a
    // text setting.
    const char* value = std::getenv(name.c_str());
    if (!value) return std::nullopt;
    return std::string(value);
  };
}

BuildSettings ReadBuildSettings(const std::filesystem::path& file, const EnvironmentLookup& env,
                                std::vector<std::string>& errors) {
  BuildSettings settings;
  std::vector<bool> replaced(kKeys.size(), false);
  for (std::size_t i = 0; i < kKeys.size(); ++i) {
    if (std::optional<std::string> value = env(EnvironmentName(kKeys[i].name))) {
      settings.*kKeys[i].member = std::move(*value);
      replaced[i] = true;
    }
  }
  // The file has to come before the two calls below, which overwrite its ad, flag and seconds
  // values.
  ReadFile(file, replaced, settings, errors);
  ReadAdsEnvironment(env, settings.ads, errors);
  ReadTypedEnvironment(env, settings, errors);
  return settings;
}

}  // namespace ark
