/*
 * Checks the controller's tuning fields against a table of limits and resets those that fail. A
 * new field needs only a row in the table, since the loop reaches values and defaults through
 * member pointers.
 */
#include "kits/heli_settings.h"

#include <cmath>
#include <limits>
#include <string>

#include "platform/game_object.h"

namespace ark::heli {
namespace {

struct Rule {
  const char* name;
  float HelicopterController::*field;
  float lowest;
  // Applies to the lower bound alone; the highest value itself is accepted.
  bool inclusive;  // lowest itself allowed
  float highest;
};

constexpr float kNoLimit = std::numeric_limits<float>::infinity();

constexpr Rule kRules[] = {
    {"maxClimbSpeed", &HelicopterController::maxClimbSpeed, 0, false, kNoLimit},
    {"maxDescentSpeed", &HelicopterController::maxDescentSpeed, 0, false, kNoLimit},
    {"maxSpeed", &HelicopterController::maxSpeed, 0, false, kNoLimit},
    {"maxYawRate", &HelicopterController::maxYawRate, 0, true, kNoLimit},
    {"maxTilt", &HelicopterController::maxTilt, 0, true, kMaxTiltLimit},
    {"maxAcceleration", &HelicopterController::maxAcceleration, 0, false, kNoLimit},
    {"hoverStiffness", &HelicopterController::hoverStiffness, 0, false, kNoLimit},
    {"speedResponse", &HelicopterController::speedResponse, 0, false, kNoLimit},
    {"tiltResponse", &HelicopterController::tiltResponse, 0, false, kNoLimit},
    {"groundClearance", &HelicopterController::groundClearance, 0, true, kNoLimit},
};

bool Allowed(const Rule& rule, float value) {
  // The finite test refuses infinity even where the upper limit is infinite, and NaN as well.
  if (!std::isfinite(value) || value > rule.highest) return false;
  return rule.inclusive ? value >= rule.lowest : value > rule.lowest;
}

}  // namespace

void SanitizeSettings(HelicopterController& controller) {
  // A freshly built controller supplies the defaults, so the table need not repeat them.
  const HelicopterController defaults;
  for (const Rule& rule : kRules) {
    float& value = controller.*rule.field;
    if (Allowed(rule, value)) continue;
    controller.LogError(std::string("field '") + rule.name + "' = " + std::to_string(value) +
                        " is outside its limits; using " + std::to_string(defaults.*rule.field) +
                        ".");
    // Resets to the default instead of the nearest limit: a maxTilt of 61 does not become 60.
    value = defaults.*rule.field;
  }
}

}  // namespace ark::heli
