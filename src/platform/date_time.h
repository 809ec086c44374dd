#pragma once
// Points in time with the offset from UTC they were read or taken with, their text formats and
// the device's clock.
//
// Formats are named as the stored data and the time service name them:
//   "yyyy-MM-dd'T'HH:mmzzz"  minutes with the offset, e.g. "2026-03-01T09:30+01:00";
//   "O"                      round trip: seven fractional digits of the second and the offset,
//                            e.g. "2026-03-01T09:30:00.0000000+01:00".
// Texts are read and written the same way whatever the device's language.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <ratio>
#include <string>
#include <string_view>

namespace ark {

/// The finest step a stored time carries: 100 ns.
using DateTimeTicks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

struct DateTime {
  std::chrono::sys_time<DateTimeTicks> utc{};
  /// Local time = utc + offset.
  std::chrono::minutes offset{0};

  /// Calendar fields of the local time.
  struct Fields {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
  };
  Fields Local() const;

  DateTime AddSeconds(double seconds) const;
  /// This minus `other` in seconds.
  double SecondsSince(const DateTime& other) const;
};

inline constexpr std::string_view kWorldClockFormat = "yyyy-MM-dd'T'HH:mmzzz";
inline constexpr std::string_view kRoundTripFormat = "O";

/// The time that is all of `text` in `format` (one of the two above); nullopt, with the reason
/// in `error`, for any other text or format.
std::optional<DateTime> ParseDateTime(std::string_view text, std::string_view format,
                                      std::string& error);
/// `time` as text in `format` (one of the two above); empty for another format.
std::string FormatDateTime(const DateTime& time, std::string_view format);

/// The device's clock: its local time with its offset. Tests install a clock of their own;
/// nullptr restores the device's.
class DeviceClock {
 public:
  static DateTime Now();
  static void Install(std::function<DateTime()> clock);
};

}  // namespace ark
