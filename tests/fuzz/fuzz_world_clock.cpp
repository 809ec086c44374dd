// Fuzzes the time service's answer on its whole way to the calendar's clock: the JSON reader,
// the WorldClock record and the date-time parsing, and checks that a time read from a text
// writes back as that same text.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "frontend/WorldClock.h"
#include "platform/date_time.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view answer(reinterpret_cast<const char*>(data), size);
  std::string error;
  const std::optional<ark::WorldClock> clock = ark::WorldClock::FromJson(answer, error);
  if (!clock) return 0;
  for (std::string_view format : {ark::kWorldClockFormat, ark::kRoundTripFormat}) {
    const std::optional<ark::DateTime> time =
        ark::ParseDateTime(clock->currentDateTime, format, error);
    if (!time) continue;
    if (ark::FormatDateTime(*time, format) != clock->currentDateTime) __builtin_trap();
    const ark::DateTime later = time->AddSeconds(24 * 3600);
    const ark::DateTime::Fields fields = later.Local();
    if (fields.month < 1 || fields.month > 12 || fields.second > 59) __builtin_trap();
    const std::string stored = ark::FormatDateTime(later, ark::kRoundTripFormat);
    const std::optional<ark::DateTime> reread =
        ark::ParseDateTime(stored, ark::kRoundTripFormat, error);
    if (!reread || reread->utc != later.utc) __builtin_trap();
  }
  return 0;
}
