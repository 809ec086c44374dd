#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ark {

/// The time service's answer; the member names are its JSON keys. Only `currentDateTime` is
/// used: the service's local time to the minute, e.g. "2026-03-01T09:30+01:00".
struct WorldClock {
  std::string currentDateTime;
  std::string utcOffset;
  std::string dayOfTheWeek;
  std::string timeZoneName;
  std::int64_t currentFileTime = 0;
  std::string ordinalDate;
  std::string serviceResponse;

  /// The record of a JSON object answer. Absent or null members keep their defaults; an answer
  /// that is not a JSON object, or a member of the wrong kind, gives nullopt with the reason.
  static std::optional<WorldClock> FromJson(std::string_view text, std::string& error);
};

}  // namespace ark
