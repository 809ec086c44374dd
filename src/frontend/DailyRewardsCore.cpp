/*
 * Sets the calendar's clock once and then moves it on frame by frame. InitializeDate takes the
 * time from the device or asks the web service until an answer can be read or the attempts run
 * out. It ends with either `isInitialized` or `isErrorConnect` set, and callers must look at these
 * because the task itself returns nothing.
 */
#include "frontend/DailyRewardsCore.h"

#include <cstdio>
#include <memory>

#include "platform/build_settings.h"
#include "platform/registry.h"
#include "platform/web_request.h"

namespace ark {

Notification<bool, const std::string&> DailyRewardsCore::onInitialize;

namespace {

std::string ClockText(const DateTime& time) {
  const DateTime::Fields f = time.Local();
  char text[32];
  std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", f.year, f.month, f.day, f.hour,
                f.minute, f.second);
  return text;
}

}  // namespace

// The build's settings are the defaults; both members are also registered as fields.
DailyRewardsCore::DailyRewardsCore()
    : worldClockUrl(BuildSettings::Current().world_clock_url),
      useWorldClockApi(BuildSettings::Current().use_world_clock_api) {}

void DailyRewardsCore::Update() {
  if (isInitialized) now = now.AddSeconds(time().unscaledDeltaTime());
}

Task DailyRewardsCore::InitializeDate() {
  if (!useWorldClockApi) {
    now = DeviceClock::Now();
    isInitialized = true;
    co_return;
  }
  for (;;) {
    const std::unique_ptr<WebRequest> request = WebRequest::Get(worldClockUrl);
    while (!request->Poll()) co_await NextFrame{};
    std::string failure = request->error();
    // An answer that arrives but cannot be read counts as a failed attempt, just like a failed
    // connection.
    if (failure.empty()) failure = ReadClock(request->text());
    if (failure.empty()) {
      LogInfo("World Clock Time: " + ClockText(now));
      isInitialized = true;
      co_return;
    }
    // With `maxRetries` at 3 there are four attempts: the first three failures raise the counter
    // to 1, 2 and 3, and the fourth finds 3 >= 3 and gives up.
    if (connectrionRetries >= maxRetries) {
      isErrorConnect = true;
      LogError("Error Loading World Clock:" + failure);
      errorMessage = failure;
      co_return;
    }
    ++connectrionRetries;
    LogError("Error Loading World Clock. Retrying connection " +
             std::to_string(connectrionRetries));
  }
}

// Returns an empty string on success. `worldClock` and `now` are written only after every check
// has passed, so a bad answer leaves both as they were.
std::string DailyRewardsCore::ReadClock(const std::string& answer) {
  std::string error;
  std::optional<WorldClock> record = WorldClock::FromJson(answer, error);
  if (!record) return error;
  if (record->currentDateTime.empty()) return "the answer has no currentDateTime";
  const std::optional<DateTime> served =
      ParseDateTime(record->currentDateTime, worldClockFMT, error);
  if (!served) return "currentDateTime: " + error;
  // The move has to follow the parse above, which still reads the date text from the record.
  worldClock = std::move(*record);
  // The service tells minutes only; the device's seconds fill them in.
  now = served->AddSeconds(DeviceClock::Now().Local().second);
  return {};
}

ARK_REGISTER_COMPONENT(DailyRewardsCore, {
  t.Field("isSingleton", &DailyRewardsCore::isSingleton);
  t.Field("worldClockUrl", &DailyRewardsCore::worldClockUrl);
  t.Field("worldClockFMT", &DailyRewardsCore::worldClockFMT);
  t.Field("useWorldClockApi", &DailyRewardsCore::useWorldClockApi);
  t.Field("errorMessage", &DailyRewardsCore::errorMessage);
  t.Field("isErrorConnect", &DailyRewardsCore::isErrorConnect);
  t.Field("maxRetries", &DailyRewardsCore::maxRetries);
  t.Field("connectrionRetries", &DailyRewardsCore::connectrionRetries);
  t.Field("isInitialized", &DailyRewardsCore::isInitialized);
})

}  // namespace ark
