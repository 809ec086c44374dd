/*
 * Sets the time scale and fixed step, keeping the old value and logging when the new one is
 * refused.
 */
#include "platform/time.h"

#include <cmath>
#include <string>

#include "platform/log.h"

namespace ark {

void Time::SetTimeScale(float scale) {
  // A NaN does not compare below zero, so the finite check is what catches it; zero is allowed
  // here, unlike for the fixed step.
  if (!std::isfinite(scale) || scale < 0) {
    Log::Error("Time scale " + std::to_string(scale) + " is not a finite value >= 0; it stays " +
               std::to_string(time_scale_) + ".");
    return;
  }
  time_scale_ = scale;
}

void Time::SetFixedDeltaTime(float seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) {
    Log::Error("Fixed step " + std::to_string(seconds) + " s is not a finite value > 0; it stays " +
               std::to_string(fixed_delta_time_) + " s.");
    return;
  }
  fixed_delta_time_ = seconds;
}

}  // namespace ark
