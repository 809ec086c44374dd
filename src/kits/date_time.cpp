#include "platform/date_time.h"

// The library leaves its seconds variable unset after a failed read and converts it anyway;
// optimising compilers see that. Texts reach it only once their shape is right (see `shape`).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <date/date.h>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#include <cmath>
#include <ctime>
#include <locale>
#include <regex>
#include <sstream>
#include <utility>

namespace ark {
namespace {

using std::chrono::minutes;

struct Pattern {
  std::string_view name;
  const char* layout;  // the date library's spelling, for reading and writing
  // The characters a text of the format is made of. The library reads an indeterminate value
  // when the seconds field is malformed, so a text reaches it only once its shape is right.
  const char* shape;
};

constexpr Pattern kPatterns[] = {
    {kWorldClockFormat, "%Y-%m-%dT%H:%M%Ez", R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}[+-]\d{2}:\d{2})"},
    {kRoundTripFormat, "%Y-%m-%dT%H:%M:%S%Ez",
     R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{7}[+-]\d{2}:\d{2})"},
};

bool HasShape(std::string_view text, const Pattern& pattern) {
  static const std::regex world_clock(kPatterns[0].shape);
  static const std::regex round_trip(kPatterns[1].shape);
  const std::regex& shape = &pattern == &kPatterns[0] ? world_clock : round_trip;
  return std::regex_match(text.begin(), text.end(), shape);
}

// Offsets in use on Earth stay within a day; anything wider is not a local time.
constexpr minutes kWidestOffset{14 * 60};

const Pattern* FindPattern(std::string_view format) {
  for (const Pattern& pattern : kPatterns)
    if (pattern.name == format) return &pattern;
  return nullptr;
}

std::string Write(const DateTime& time, const Pattern& pattern) {
  const date::local_time<DateTimeTicks> local{time.utc.time_since_epoch() + time.offset};
  const std::chrono::seconds offset = time.offset;
  std::ostringstream out;
  out.imbue(std::locale::classic());
  date::to_stream(out, pattern.layout, local, nullptr, &offset);
  return out.str();
}

std::function<DateTime()>& InstalledClock() {
  static std::function<DateTime()> clock;
  return clock;
}

DateTime SystemNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  DateTime time;
  time.utc = std::chrono::time_point_cast<DateTimeTicks>(now);
  time.offset = std::chrono::duration_cast<minutes>(std::chrono::seconds(local.tm_gmtoff));
  return time;
}

}  // namespace

DateTime::Fields DateTime::Local() const {
  const date::local_time<DateTimeTicks> local{utc.time_since_epoch() + offset};
  const auto day = date::floor<date::days>(local);
  const date::year_month_day calendar{day};
  const date::hh_mm_ss<DateTimeTicks> clock{local - day};
  Fields fields;
  fields.year = static_cast<int>(calendar.year());
  fields.month = static_cast<int>(static_cast<unsigned>(calendar.month()));
  fields.day = static_cast<int>(static_cast<unsigned>(calendar.day()));
  fields.hour = static_cast<int>(clock.hours().count());
  fields.minute = static_cast<int>(clock.minutes().count());
  fields.second = static_cast<int>(clock.seconds().count());
  return fields;
}

DateTime DateTime::AddSeconds(double seconds) const {
  DateTime later = *this;
  later.utc += std::chrono::round<DateTimeTicks>(std::chrono::duration<double>(seconds));
  return later;
}

double DateTime::SecondsSince(const DateTime& other) const {
  return std::chrono::duration<double>(utc - other.utc).count();
}

std::optional<DateTime> ParseDateTime(std::string_view text, std::string_view format,
                                      std::string& error) {
  const Pattern* pattern = FindPattern(format);
  if (!pattern) {
    error = "unknown date-time format '" + std::string(format) + "'";
    return std::nullopt;
  }
  const std::string wanted = " is not a date-time in the format '" + std::string(format) + "'";
  if (!HasShape(text, *pattern)) {
    error = "the text" + wanted;
    return std::nullopt;
  }
  std::istringstream in{std::string(text)};
  in.imbue(std::locale::classic());
  DateTime time;
  in >> date::parse(pattern->layout, time.utc, time.offset);
  if (in.fail() || in.peek() != std::char_traits<char>::eof()) {
    error = "the text" + wanted;
    return std::nullopt;
  }
  if (time.offset > kWidestOffset || time.offset < -kWidestOffset) {
    error = "the text has an offset from UTC beyond 14 hours";
    return std::nullopt;
  }
  // The library reads some fields loosely (one-digit months, a missing offset colon); a text
  // counts only when it is exactly how the format writes that time.
  if (Write(time, *pattern) != text) {
    error = "the text" + wanted + " exactly";
    return std::nullopt;
  }
  return time;
}

std::string FormatDateTime(const DateTime& time, std::string_view format) {
  const Pattern* pattern = FindPattern(format);
  return pattern ? Write(time, *pattern) : std::string();
}

DateTime DeviceClock::Now() {
  const std::function<DateTime()>& clock = InstalledClock();
  return clock ? clock() : SystemNow();
}

void DeviceClock::Install(std::function<DateTime()> clock) {
  InstalledClock() = std::move(clock);
}

}  // namespace ark
