/*
 * Sets simulation fields from text through one table that pairs each key with a setter. A lookup
 * picks the entry, and its setter parses the text, checks the limits and writes the field only on
 * success. The key list and the unknown-key message are built from the same table, so a new
 * setting needs just one new entry.
 */
#include "kits/ad_simulation_settings.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace ark {
namespace {

// The number that is all of `text`, within [low, high]; false otherwise.
template <class T>
bool ReadNumber(std::string_view text, T low, T high, T& value) {
  // Parsed into a local, so `value` is left untouched when any check below fails.
  T read{};
  const char* end = text.data() + text.size();
  const auto [stop, fault] = std::from_chars(text.data(), end, read);
  // The whole text must be consumed: "1.5s" stops at the 's' and is refused. from_chars also takes
  // no leading space or plus sign, and reports a number too large for T as a fault.
  if (fault != std::errc() || stop != end || text.empty()) return false;
  // from_chars reads "inf" and "nan" as floating-point numbers, so they are refused here.
  if constexpr (std::is_floating_point_v<T>)
    if (!std::isfinite(read)) return false;
  if (!(read >= low && read <= high)) return false;
  value = read;
  return true;
}

// Adds the message to ReadNumber. `takes` describes the accepted values, so a fill_rate of "2"
// gives "takes a share from 0 to 1, not '2'"; the caller has to add the key's name.
template <class T>
bool SetNumber(T& field, std::string_view text, T low, T high, std::string& error,
               const char* takes) {
  if (ReadNumber(text, low, high, field)) return true;
  error = std::string("takes ") + takes + ", not '" + std::string(text) + "'";
  return false;
}

constexpr float kFloatMax = std::numeric_limits<float>::max();

bool SetPattern(std::string& field, std::string_view text, std::string& error) {
  // Empty text passes and clears the pattern, which hands the choice back to the rate.
  if (text.find_first_not_of("+-") == std::string_view::npos) {
    field = std::string(text);
    return true;
  }
  error = "takes '+' and '-' only (\"--+\": fail, fail, fill), not '" + std::string(text) + "'";
  return false;
}

// The two spellings must match exactly, including case; the order is unchanged on a mismatch.
bool SetOrder(RewardOrder& order, std::string_view text, std::string& error) {
  if (text == "reward-then-hidden" || text == "hidden-then-reward") {
    order = text == "reward-then-hidden" ? RewardOrder::RewardThenHidden
                                         : RewardOrder::HiddenThenReward;
    return true;
  }
  error = "takes reward-then-hidden or hidden-then-reward, not '" + std::string(text) + "'";
  return false;
}

using Setter = bool (*)(AdSimulation&, std::string_view, std::string&);

// The setters are plain function pointers, so the lambdas in the table cannot capture; what they
// need comes in as arguments.
struct Setting {
  std::string_view key;
  Setter set;
};

// The order of the entries is the order in which the keys are listed to callers.
constexpr std::array<Setting, 9> kSettings = {{
    {"init_seconds",
     [](AdSimulation& s, std::string_view t, std::string& e) {
       return SetNumber(s.init_seconds, t, 0.0f, kFloatMax, e, "seconds (0 or more)");
     }},
    {"load_seconds",
     [](AdSimulation& s, std::string_view t, std::string& e) {
       return SetNumber(s.load_seconds, t, 0.0f, kFloatMax, e, "seconds (0 or more)");
     }},
    {"fill_rate",
     [](AdSimulation& s, std::string_view t, std::string& e) {
       return SetNumber(s.fill_rate, t, 0.0f, 1.0f, e, "a share from 0 to 1");
     }},
    {"load_pattern", [](AdSimulation& s, std::string_view t,
                        std::string& e) { return SetPattern(s.load_pattern, t, e); }},
    {"display_pattern", [](AdSimulation& s, std::string_view t,
                           std::string& e) { return SetPattern(s.display_pattern, t, e); }},
    {"video_seconds",
     [](AdSimulation& s, std::string_view t, std::string& e) {
       // min() is the smallest positive normal float, not the most negative one, so 0 is refused
       // while tiny positive lengths pass.
       return SetNumber(s.video_seconds, t, std::numeric_limits<float>::min(), kFloatMax, e,
                        "seconds (above 0)");
     }},
    {"reward_order", [](AdSimulation& s, std::string_view t,
                        std::string& e) { return SetOrder(s.reward_order, t, e); }},
    {"revenue",
     [](AdSimulation& s, std::string_view t, std::string& e) {
       return SetNumber(s.revenue, t, 0.0, std::numeric_limits<double>::max(), e,
                        "an amount (0 or more)");
     }},
    {"seed",
     [](AdSimulation& s, std::string_view t, std::string& e) {
       // The limits are the full range of the type: 4294967296 already fails in from_chars, and so
       // does "-1", as a minus sign is not read for unsigned types.
       return SetNumber(s.seed, t, std::uint32_t{0}, std::numeric_limits<std::uint32_t>::max(), e,
                        "a whole number from 0 to 4294967295");
     }},
}};

}  // namespace

bool SetAdSimulationValue(AdSimulation& simulation, std::string_view key, std::string_view text,
                          std::string& error) {
  // The first exact match decides, and its setter writes the error if the value does not fit.
  for (const Setting& setting : kSettings)
    if (setting.key == key) return setting.set(simulation, text, error);
  error = "is not a setting of the ad network (settings: " + AdSimulationKeyList() + ")";
  return false;
}

// The views point at string literals in the table, so they stay valid after the vector is gone.
std::vector<std::string_view> AdSimulationKeys() {
  std::vector<std::string_view> keys;
  for (const Setting& setting : kSettings) keys.push_back(setting.key);
  return keys;
}

std::string AdSimulationKeyList() {
  std::string list;
  for (const Setting& setting : kSettings)
    list += (list.empty() ? "" : ", ") + std::string(setting.key);
  return list;
}

}  // namespace ark
