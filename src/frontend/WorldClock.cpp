/*
 * Turns the time service's JSON text into a record, giving nullopt and a reason when the parse or
 * a member read fails.
 */
#include "frontend/WorldClock.h"

#include "platform/json_record.h"

namespace ark {

std::optional<WorldClock> WorldClock::FromJson(std::string_view text, std::string& error) {
  const std::optional<JsonRecord> json = JsonRecord::Parse(text, error);
  if (!json) return std::nullopt;
  WorldClock clock;
  // The && chain stops at the first member that fails, so `error` keeps that member's reason and
  // the half-filled record is dropped.
  const bool read = json->ReadText("currentDateTime", clock.currentDateTime, error) &&
                    json->ReadText("utcOffset", clock.utcOffset, error) &&
                    json->ReadText("dayOfTheWeek", clock.dayOfTheWeek, error) &&
                    json->ReadText("timeZoneName", clock.timeZoneName, error) &&
                    json->ReadInt64("currentFileTime", clock.currentFileTime, error) &&
                    json->ReadText("ordinalDate", clock.ordinalDate, error) &&
                    json->ReadText("serviceResponse", clock.serviceResponse, error);
  if (!read) return std::nullopt;
  return clock;
}

}  // namespace ark
