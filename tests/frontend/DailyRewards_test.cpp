// The daily-reward calendar headless against a real world-clock server on the loopback
// interface: which day is claimable after which gap, what a claim stores, and how every kind of
// bad answer ends in a failed clock instead of a wrong one.

#include "frontend/DailyRewards.h"

#include <gtest/gtest.h>

#include <regex>
#include <vector>

#include "frontend/MainMenuManager.h"
#include "frontend/daily_rewards_rig.h"
#include "state/Wallet.h"

namespace ark {
namespace {

// Seeds a stored claim and a served clock time, starts the calendar and reads availableReward, the
// day it offers, with 0 for none. That value comes from the gap between the stored claim time and
// the calendar's clock, so the Return rows vary those two, while the BadAnswer rows break the
// clock's answer itself. Routes and stored claims have to be in place before the calendar starts,
// or CheckRewards has to run again. The remaining tests follow the clock over frames, the one
// calendar across scene loads, and the menu that turns a claimed day into coins.
class DailyRewardsTest : public DailyRewardsRig {};

// Counts error lines only; a warning with the same text is left out. Counting rather than
// searching catches a message logged twice.
int ErrorLines(const LogCapture& log, const std::string& fragment) {
  int count = 0;
  for (const LogCapture::Line& line : log.Lines())
    if (line.level == LogLevel::Error && line.text.find(fragment) != std::string::npos) ++count;
  return count;
}

TEST_F(DailyRewardsTest, FirstLaunchOffersDayOneAndAClaimStoresTheDayAndTheMinute) {
  DailyRewards& calendar = Launch("2026-03-01T09:30+01:00");
  EXPECT_FALSE(initialize_error);
  EXPECT_TRUE(calendar.isInitialized);
  EXPECT_EQ(calendar.worldClock.dayOfTheWeek, "Sunday");
  EXPECT_TRUE(log.Contains("World Clock Time: 2026/03/01 09:30:17"));
  EXPECT_EQ(calendar.availableReward, 1);

  std::vector<int> claimed;
  // Every claim announced is recorded, so a refused one shows up as no new entry.
  DailyRewards::onClaimPrize.Add(this, [&](int day) { claimed.push_back(day); });
  calendar.ClaimPrize();
  EXPECT_EQ(claimed, std::vector<int>{1});
  EXPECT_EQ(PlayerPrefs::GetInt("LastReward"), 1);
  // The log line above has 17 seconds, but the stored time has 00. The seven fraction digits are
  // left open, and the offset of the served time must be kept.
  const std::string stored = PlayerPrefs::GetString("LastRewardTime");
  EXPECT_TRUE(std::regex_match(stored, std::regex(R"(2026-03-01T09:30:00\.\d{7}\+01:00)")))
      << stored;
  EXPECT_EQ(calendar.availableReward, 0);

  // Within the same 24 hours a second claim is refused and stores nothing.
  calendar.ClaimPrize();
  EXPECT_EQ(claimed, std::vector<int>{1});
  EXPECT_TRUE(log.ContainsError("Error! The player is trying to claim the same reward twice."));
  // The stored time is unchanged down to the fraction, so the refused claim did not restart the 24
  // hours.
  EXPECT_EQ(PlayerPrefs::GetString("LastRewardTime"), stored);
}

struct Return {
  const char* name;
  int stored_day;
  const char* stored_time;  // format "O"
  const char* served;       // the clock of the later run
  // 0 means that no day can be claimed.
  int available;
  // 0 once the run of days has started over, after a long gap or after day 7.
  int last_reward;
  const char* logged;  // an information line, or empty
};

class DailyRewardsReturn : public DailyRewardsRig, public testing::WithParamInterface<Return> {};

TEST_P(DailyRewardsReturn, OffersTheDayThatTheGapAllows) {
  const Return& c = GetParam();
  StoreClaim(c.stored_day, c.stored_time);
  DailyRewards& calendar = Launch(c.served);
  EXPECT_EQ(calendar.availableReward, c.available);
  EXPECT_EQ(calendar.lastReward, c.last_reward);
  if (*c.logged) {
    EXPECT_TRUE(log.Contains(c.logged));
  }
  // Checked for every row, so the reset line must also be missing where it isn't expected, such as
  // after day 7.
  EXPECT_EQ(log.Contains("Prize reset "), std::string(c.logged) == "Prize reset ");
}

// A gap of 30 hours offers the next day, 23 hours offers none, and 50 hours sends the player back
// to day 1. After day 7 the next day is day 1 as well. A claim time ahead of the clock counts by
// the size of the gap: 30 hours ahead offers day 2, 10 hours ahead nothing. In the last row
// 09:30+01:00 is 08:30 in UTC, so 08:31+00:00 a day later is 24 hours and one minute on, and day 5
// is due.
INSTANTIATE_TEST_SUITE_P(
    Gaps, DailyRewardsReturn,
    testing::Values(Return{"ThirtyHoursAfterDayOne", 1, "2026-03-01T09:30:00.0000000+01:00",
                           "2026-03-02T15:30+01:00", 2, 1, "Player can claim prize 2"},
                    Return{"FiftyHoursAfterDayTwo", 2, "2026-03-02T15:30:00.0000000+01:00",
                           "2026-03-04T17:30+01:00", 1, 0, "Prize reset "},
                    Return{"DayAfterTheLastDay", 7, "2026-03-01T09:30:00.0000000+01:00",
                           "2026-03-02T10:30+01:00", 1, 0, ""},
                    Return{"TwentyThreeHoursLater", 3, "2026-03-01T09:30:00.0000000+01:00",
                           "2026-03-02T08:30+01:00", 0, 3, ""},
                    Return{"ClaimThirtyHoursAfterTheClock", 1, "2026-03-02T15:30:00.0000000+01:00",
                           "2026-03-01T09:30+01:00", 2, 1, "Player can claim prize 2"},
                    Return{"ClaimTenHoursAfterTheClock", 1, "2026-03-01T19:30:00.0000000+01:00",
                           "2026-03-01T09:30+01:00", 0, 1, ""},
                    Return{"OffsetsDifferOnlyInTheirWriting", 4,
                           "2026-03-01T09:30:00.0000000+01:00", "2026-03-02T08:31+00:00", 5, 4,
                           "Player can claim prize 5"}),
    [](const testing::TestParamInfo<Return>& info) { return info.param.name; });

TEST_F(DailyRewardsTest, ServiceDownMakesFourRequestsThreeRetriesAndAFinalError) {
  server.Answer("/now", "<html><body><h1>500 Internal Server Error</h1></body></html>", 500,
                "text/html");
  DailyRewards& calendar = Start();
  // One first try and three retries.
  EXPECT_EQ(server.Requests("/now"), 4);
  // Each retry has its own number in the log, so a skipped or repeated one shows.
  for (int retry = 1; retry <= 3; ++retry)
    EXPECT_EQ(
        ErrorLines(log, "Error Loading World Clock. Retrying connection " + std::to_string(retry)),
        1);
  // The form with the colon is the final error, logged once when the retries are used up.
  EXPECT_EQ(ErrorLines(log, "Error Loading World Clock:the server answered with status 500"), 1);
  EXPECT_TRUE(initialize_error);
  EXPECT_EQ(initialize_message, "the server answered with status 500");
  EXPECT_TRUE(calendar.isErrorConnect);
  EXPECT_FALSE(calendar.isInitialized);
  EXPECT_EQ(calendar.availableReward, 0);

  // Nothing becomes claimable in this run, however often a claim is tried.
  calendar.ClaimPrize();
  calendar.ClaimPrize();
  EXPECT_EQ(calendar.availableReward, 0);
  // With neither key written, the failed run leaves the stored calendar as if nothing had ever
  // been claimed.
  EXPECT_FALSE(PlayerPrefs::HasKey("LastReward"));
  EXPECT_FALSE(PlayerPrefs::HasKey("LastRewardTime"));
}

struct BadAnswer {
  const char* name;
  // Sets up the server's routes before the calendar starts, so each row can answer in its own way.
  std::function<void(LocalHttpServer&)> serve;
  const char* error;   // a fragment of the error text
  double timeout = 5;  // of the request [Units: s]
};

class DailyRewardsBadAnswer : public DailyRewardsRig,
                              public testing::WithParamInterface<BadAnswer> {};

TEST_P(DailyRewardsBadAnswer, IsAFailedAttemptWithAnErrorTextAndNoClock) {
  GetParam().serve(server);
  // The row with the silent server waits 0.3 s instead of 5, which keeps its timeout short.
  SetRequestTimeout(GetParam().timeout);
  DailyRewards& calendar = Start(/*max_retries=*/0);
  // With no retries the first failure is final. Only /now is counted, so a request to the
  // redirect's target would not show here.
  EXPECT_EQ(server.Requests("/now"), 1);
  EXPECT_TRUE(calendar.isErrorConnect);
  EXPECT_FALSE(calendar.isInitialized);
  EXPECT_NE(calendar.errorMessage.find(GetParam().error), std::string::npos)
      << calendar.errorMessage;
  // The text kept in errorMessage is also the one logged.
  EXPECT_TRUE(log.ContainsError("Error Loading World Clock:" + calendar.errorMessage));
  EXPECT_EQ(calendar.availableReward, 0);
}

// Passes no status or content type, so these rows fail by their body and not by an error status.
void Json(LocalHttpServer& server, const std::string& body) {
  server.Answer("/now", body);
}

// In several rows the time itself is good, so the failure can come only from the one thing that
// the row breaks.
INSTANTIATE_TEST_SUITE_P(
    Answers, DailyRewardsBadAnswer,
    testing::Values(
        BadAnswer{"MalformedJson",
                  [](LocalHttpServer& s) { Json(s, R"({"currentDateTime": "2026-03-01T09)"); },
                  "not valid JSON"},
        BadAnswer{"NumberOutOfRange",
                  [](LocalHttpServer& s) {
                    // 1E400 is beyond a double, whose limit is about 1.8E308, and it spoils the
                    // answer though the time beside it is good.
                    Json(s, R"({"currentDateTime":"2026-03-01T09:30+01:00","utcOffset":1E400})");
                  },
                  "not valid JSON"},
        BadAnswer{"NotAnObject",
                  [](LocalHttpServer& s) { Json(s, R"(["2026-03-01T09:30+01:00"])"); },
                  "not an object"},
        BadAnswer{"CurrentDateTimeMissing",
                  [](LocalHttpServer& s) { Json(s, R"({"utcOffset":"01:00:00"})"); },
                  "no currentDateTime"},
        BadAnswer{"CurrentDateTimeNotAText",
                  [](LocalHttpServer& s) { Json(s, R"({"currentDateTime":202603010930})"); },
                  "'currentDateTime' is number"},
        BadAnswer{"CurrentDateTimeWithSeconds",
                  [](LocalHttpServer& s) {
                    // The time must have minutes and a numeric offset and nothing more: the
                    // seconds here and the Z in the next row are both refused.
                    Json(s, R"({"currentDateTime":"2026-03-01T09:30:00+01:00"})");
                  },
                  "currentDateTime: "},
        BadAnswer{"CurrentDateTimeInUtcZ",
                  [](LocalHttpServer& s) { Json(s, R"({"currentDateTime":"2026-03-01T08:30Z"})"); },
                  "currentDateTime: "},
        BadAnswer{"OtherMemberOfTheWrongKind",
                  [](LocalHttpServer& s) {
                    // A member of the wrong type fails the whole answer, even with a good time
                    // beside it.
                    Json(s,
                         R"({"currentDateTime":"2026-03-01T09:30+01:00","currentFileTime":"x"})");
                  },
                  "'currentFileTime' is string"},
        BadAnswer{"HtmlErrorPage",
                  [](LocalHttpServer& s) {
                    // The status decides before the body is read as JSON, so the error names 500
                    // and not the HTML.
                    s.Answer("/now", "<html><body>Service unavailable</body></html>", 500,
                             "text/html");
                  },
                  "status 500"},
        BadAnswer{"BodyOverTheCap",
                  [](LocalHttpServer& s) {
                    // 70 * 1024 spaces are 71680 bytes, over the cap of 65536. The JSON around
                    // them is sound, so the size alone is refused.
                    Json(s, R"({"currentDateTime":"2026-03-01T09:30+01:00","pad":")" +
                                std::string(70 * 1024, ' ') + "\"}");
                  },
                  "larger than 65536 bytes"},
        BadAnswer{"NeverAnswers", [](LocalHttpServer& s) { s.Hold("/now"); },
                  "no answer within 0.3 s", 0.3},
        BadAnswer{"RedirectToPlainHttp",
                  [](LocalHttpServer& s) {
                    // The target /plain would give a good time, so the failure comes from the
                    // redirect leading to an address that isn't https.
                    s.Serve("/now", [&s](const httplib::Request&, httplib::Response& response) {
                      response.set_redirect(s.Url("/plain"));
                    });
                    s.Answer("/plain", R"({"currentDateTime":"2026-03-01T09:30+01:00"})");
                  },
                  "not https"}),
    [](const testing::TestParamInfo<BadAnswer>& info) { return info.param.name; });

TEST_F(DailyRewardsTest, DamagedClaimTimeCountsAsNeverClaimedWithOneErrorNamingTheKey) {
  // A space in place of the T, and no seconds or offset: not the form that a claim writes.
  StoreClaim(3, "2026-03-01 09:30");
  DailyRewards& calendar = Launch("2026-03-01T10:30+01:00");
  EXPECT_EQ(calendar.availableReward, 1);
  EXPECT_EQ(calendar.lastReward, 0);
  // A second look at the same damaged time must not log it again.
  calendar.CheckRewards();
  EXPECT_EQ(ErrorLines(log, "\"LastRewardTime\""), 1);
  EXPECT_EQ(ErrorLines(log, ""), 1);

  // Claiming writes a sound time again.
  calendar.ClaimPrize();
  EXPECT_EQ(PlayerPrefs::GetInt("LastReward"), 1);
  EXPECT_EQ(calendar.availableReward, 0);
  EXPECT_EQ(ErrorLines(log, "\"LastRewardTime\""), 1);
}

TEST_F(DailyRewardsTest, WithoutTheServiceTheDeviceClockIsUsedAndNothingIsFetched) {
  // A good answer is ready, so zero requests means that the server was not asked. It would have
  // given 2026, while the device clock here reads 2020.
  server.Answer("/now", R"({"currentDateTime":"2026-03-01T09:30+01:00"})");
  DailyRewards& calendar = Start(3, /*use_service=*/false);
  EXPECT_EQ(server.Requests("/now"), 0);
  EXPECT_FALSE(initialize_error);
  const DateTime::Fields f = calendar.now.Local();
  EXPECT_EQ(f.year, 2020);
  EXPECT_EQ(f.second, 0);  // the seconds are cut at start
  EXPECT_EQ(calendar.availableReward, 1);
}

TEST_F(DailyRewardsTest, ClockRunsOnUnscaledTimeWhileTheGameIsPaused) {
  DailyRewards& calendar = Launch("2026-03-01T09:30+01:00");
  const DateTime start = calendar.now;
  world().time().SetTimeScale(0);
  // Ten steps of 0.5 s are 5 s on the calendar's clock although the time scale is 0.
  for (int i = 0; i < 10; ++i) world().Step(0.5f);
  EXPECT_NEAR(calendar.now.SecondsSince(start), 5.0, 1e-3);
}

TEST_F(DailyRewardsTest, OneCalendarSurvivesSceneLoadsAndASecondDestroysItself) {
  DailyRewards& calendar = Launch("2026-03-01T09:30+01:00");
  EXPECT_EQ(DailyRewards::instance(world()), &calendar);
  world().ClearScene();
  EXPECT_EQ(DailyRewards::instance(world()), &calendar);

  GameObject& copy = world().CreateObject("SecondCalendar");
  copy.AddComponent<DailyRewards>();
  // The second calendar is gone after this frame, and the first stays the registered one.
  world().Step(1.0f / 60.0f);
  EXPECT_EQ(world().Find("SecondCalendar"), nullptr);
  EXPECT_EQ(DailyRewards::instance(world()), &calendar);
}

TEST_F(DailyRewardsTest, TheBuildSettingsGiveTheServiceAndItsAddress) {
  BuildSettings settings = BuildSettings::Current();
  settings.world_clock_url = "https://clock.test/now";
  settings.use_world_clock_api = false;
  // Installed before the component is added, since the new calendar takes its address and its
  // switch from the current settings.
  BuildSettings::Install(settings);
  World world;
  DailyRewards& calendar = world.CreateObject("Calendar").AddComponent<DailyRewards>();
  EXPECT_EQ(calendar.worldClockUrl, "https://clock.test/now");
  EXPECT_FALSE(calendar.useWorldClockApi);
}

TEST_F(DailyRewardsTest, LeavingWhileTheRequestHangsAbandonsIt) {
  server.Hold("/now");
  World world;
  GameObject& object = world.CreateObject("Calendar");
  // Holds the start until the address is set, so the request goes to the local server and not to
  // the one from the settings.
  world.HoldLifecycle();
  DailyRewards& calendar = object.AddComponent<DailyRewards>();
  calendar.worldClockUrl = server.Url("/now");
  world.ReleaseLifecycle();
  // The request doesn't reach the server at once, so frames run until it has arrived. After 5
  // seconds the loop gives up, and the request count below then fails.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (server.Requests("/now") == 0 && std::chrono::steady_clock::now() < deadline) {
    world.Step(1.0f / 60.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_FALSE(calendar.isInitialized);
  // Destroyed with the request still open. One more frame lets the removal take effect; after it
  // there is no retry and no announcement.
  world.Destroy(object);
  world.Step(1.0f / 60.0f);
  EXPECT_EQ(world.Find("Calendar"), nullptr);
  EXPECT_EQ(server.Requests("/now"), 1);
  EXPECT_EQ(initializations, 0);
}

TEST_F(DailyRewardsTest, TheMenuGrantsEachClaimedDayOnceWhileItIsEnabled) {
  DailyRewards& calendar = Launch("2026-03-02T15:30+01:00");
  GameObject& menu = world().CreateObject("Menu");
  menu.AddComponent<MainMenuManager>();
  menu.SetActive(false);
  menu.SetActive(true);  // enabled again: still one subscription
  calendar.ClaimPrize();
  // Day 1 pays 1000; a second subscription would have made it 2000.
  EXPECT_EQ(Wallet::Balance(), 1000);

  menu.SetActive(false);
  // Thirty hours before the served time, which makes day 2 due.
  StoreClaim(1, "2026-03-01T09:30:00.0000000+01:00");
  calendar.CheckRewards();
  ASSERT_EQ(calendar.availableReward, 2);
  calendar.ClaimPrize();
  // The day is claimed, but with the menu switched off no coins are added for it.
  EXPECT_EQ(Wallet::Balance(), 1000);
}

TEST_F(DailyRewardsTest, ResetStartsTheCalendarAgainAtDayOne) {
  StoreClaim(4, "2026-03-01T09:30:00.0000000+01:00");
  // Three hours after the claim of day 4 nothing is due. Reset clears the stored claim, and
  // CheckRewards then works out the day anew.
  DailyRewards& calendar = Launch("2026-03-01T12:30+01:00");
  EXPECT_EQ(calendar.availableReward, 0);
  calendar.Reset();
  calendar.CheckRewards();
  EXPECT_EQ(calendar.availableReward, 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("LastReward"));
}

}  // namespace
}  // namespace ark
