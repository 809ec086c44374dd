/*
 * Turns one progression event into a single line of JSON text. AnalyticsLine formats the time
 * through IsoUtc and the status through ProgressionStatusName, then dumps the object in compact
 * form without a line break.
 */
#include "kits/analytics_line.h"

#include <ctime>
#include <iomanip>
#include <nlohmann/json.hpp>
#include <sstream>

namespace ark {

const char* ProgressionStatusName(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Start:
      return "Start";
    case ProgressionStatus::Complete:
      return "Complete";
    case ProgressionStatus::Fail:
      return "Fail";
  }
  return "Unknown";
}

std::string IsoUtc(std::chrono::system_clock::time_point time) {
  using namespace std::chrono;
  // The remainder keeps the part below a second, which time_t cannot carry: 1234567 ms leaves 567.
  const auto millis = duration_cast<milliseconds>(time.time_since_epoch()).count() % 1000;
  const std::time_t seconds = system_clock::to_time_t(time);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  std::ostringstream out;
  // The zero fill makes 7 ms come out as .007 and not .7 or .  7.
  out << std::put_time(&utc, "%Y-%m-%dT%H:%M:%S") << '.' << std::setw(3) << std::setfill('0')
      << millis << 'Z';
  return out.str();
}

std::string AnalyticsLine(const AnalyticsEvent& event) {
  // An ordered_json keeps insertion order, while the plain json type would sort the keys by name.
  nlohmann::ordered_json line;
  line["time"] = IsoUtc(event.time);
  line["status"] = ProgressionStatusName(event.status);
  line["progression"] = event.progression;
  line["score"] = event.score;
  // Invalid UTF-8 in a text is replaced rather than thrown on: a line is always written whole.
  return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace ark
