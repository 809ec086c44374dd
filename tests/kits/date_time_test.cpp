// Date-time texts: the time service's minute format and the stored round-trip format, read and
// written the same way, with anything looser refused.

#include "platform/date_time.h"

#include <gtest/gtest.h>

#include <string>

namespace ark {
namespace {

// On a failed parse it reports the text with the parser's reason and returns a default time, so
// the caller carries on instead of reading an empty optional.
DateTime Read(const std::string& text, std::string_view format) {
  std::string error;
  const std::optional<DateTime> time = ParseDateTime(text, format, error);
  EXPECT_TRUE(time) << text << ": " << error;
  return time.value_or(DateTime{});
}

TEST(DateTime, BothFormatsReadBackWhatTheyWrite) {
  // Covers offsets of both signs, a half-hour offset, a leap day and the +14:00 extreme.
  for (const char* text : {"2026-03-01T09:30+01:00", "1999-12-31T23:59-05:30",
                           "2026-07-15T00:00+00:00", "2024-02-29T12:00+14:00"})
    EXPECT_EQ(FormatDateTime(Read(text, kWorldClockFormat), kWorldClockFormat), text);
  // Seven fraction digits have to survive, down to a single last digit in the third text.
  for (const char* text : {"2026-03-01T09:30:00.0000000+01:00", "2026-03-01T09:30:59.1234567-08:00",
                           "2000-01-01T00:00:00.0000001+00:00"})
    EXPECT_EQ(FormatDateTime(Read(text, kRoundTripFormat), kRoundTripFormat), text);
}

TEST(DateTime, TheOffsetPlacesTheTimeAndStaysForWriting) {
  const DateTime paris = Read("2026-03-01T09:30+01:00", kWorldClockFormat);
  const DateTime london = Read("2026-03-01T08:30+00:00", kWorldClockFormat);
  // 09:30 at +01:00 and 08:30 at +00:00 are the same instant.
  EXPECT_EQ(paris.utc, london.utc);
  const DateTime::Fields f = paris.Local();
  EXPECT_EQ(f.year, 2026);
  EXPECT_EQ(f.month, 3);
  EXPECT_EQ(f.day, 1);
  EXPECT_EQ(f.hour, 9);
  EXPECT_EQ(f.minute, 30);
  // 30 hours after 09:30 is 15:30 the next day; the 12.5 s fill the seconds and fraction, and the
  // +01:00 offset is kept.
  EXPECT_EQ(FormatDateTime(paris.AddSeconds(30 * 3600 + 12.5), kRoundTripFormat),
            "2026-03-02T15:30:12.5000000+01:00");
  EXPECT_DOUBLE_EQ(paris.AddSeconds(90).SecondsSince(paris), 90.0);
}

TEST(DateTime, LooserOrOtherTextsAreRefusedWithAReason) {
  struct Case {
    const char* text;
    std::string_view format;
  };
  // Nearly every text departs from its format in one way: extra seconds, a one-digit month, an
  // offset without its colon, 'Z', a space for 'T', 30 February, a trailing space. An offset of
  // +15:00 is refused although +14:00 is read above. The last case has a well-formed text but an
  // unsupported format.
  for (const Case& c : {Case{"2026-03-01T09:30:00+01:00", kWorldClockFormat},
                        Case{"2026-3-01T09:30+01:00", kWorldClockFormat},
                        Case{"2026-03-01T09:30+0100", kWorldClockFormat},
                        Case{"2026-03-01T08:30Z", kWorldClockFormat},
                        Case{"2026-03-01 09:30+01:00", kWorldClockFormat},
                        Case{"2026-02-30T09:30+01:00", kWorldClockFormat},
                        Case{"2026-03-01T09:30+01:00 ", kWorldClockFormat},
                        Case{"2026-03-01T09:30+15:00", kWorldClockFormat},
                        Case{"2026-03-01T09:30:00+01:00", kRoundTripFormat},
                        Case{"2026-03-01T09:30:00.000+01:00", kRoundTripFormat},
                        Case{"4052-02-01T09:30:{222.2266666]0+01:00", kRoundTripFormat},
                        Case{"", kRoundTripFormat}, Case{"2026-03-01T09:30+01:00", "dd/MM/yyyy"}}) {
    // Fresh for each case, so a reason left by an earlier text can't satisfy the check.
    std::string error;
    EXPECT_FALSE(ParseDateTime(c.text, c.format, error)) << c.text;
    EXPECT_NE(error, "") << c.text;
  }
}

}  // namespace
}  // namespace ark
