#pragma once
// One analytics event as the JSON line stored for it.

#include <chrono>
#include <string>

#include "platform/analytics.h"

namespace ark {

struct AnalyticsEvent {
  std::chrono::system_clock::time_point time;
  ProgressionStatus status = ProgressionStatus::Start;
  std::string progression;
  int score = 0;
};

const char* ProgressionStatusName(ProgressionStatus status);
/// "2026-01-31T12:00:00.000Z".
std::string IsoUtc(std::chrono::system_clock::time_point time);
/// The event as one line of JSON, without the line break.
std::string AnalyticsLine(const AnalyticsEvent& event);

}  // namespace ark
