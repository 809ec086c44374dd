#pragma once
// A calendar launched headless against a local world-clock server: each launch is a fresh
// world (a new run of the game) on the same store, with the device clock held still.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "frontend/DailyRewards.h"
#include "platform/build_settings.h"
#include "platform/date_time.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/world.h"
#include "support/local_http_server.h"
#include "support/temp_prefs.h"

namespace ark {

/// The seven days of the menu's calendar: coins, and vehicles on days 3, 5 and 7.
inline std::vector<Reward> WeekOfPrizes() {
  return {{"Coins", 1000, "coin", "1000 coins!"}, {"Coins", 2000, "coin", "2000 coins!"},
          {"Jeep", 1, "jeep", "A new jeep!"},     {"Coins", 10000, "coin", "10000 coins!"},
          {"Truck", 1, "truck", "A new truck!"},  {"Coins", 25000, "coin", "25000 coins!"},
          {"Bus", 1, "bus", "A new bus!"}};
}

class DailyRewardsRig : public testing::Test {
 protected:
  static constexpr int kDeviceSecond = 17;

  DailyRewardsRig() {
    settings_ = BuildSettings::Current();
    // Generous: a loopback answer can take a while on a loaded machine or under sanitizers.
    SetRequestTimeout(5);
    DeviceClock::Install([] {
      std::string error;
      return *ParseDateTime("2020-01-01T00:00:17.0000000+00:00", kRoundTripFormat, error);
    });
    DailyRewards::onInitialize.Add(this, [this](bool error, const std::string& message) {
      ++initializations;
      initialize_error = error;
      initialize_message = message;
    });
  }
  ~DailyRewardsRig() override {
    world_.reset();
    DailyRewards::onInitialize.Remove(this);
    DailyRewards::onClaimPrize.Remove(this);
    DeviceClock::Install(nullptr);
    BuildSettings::Install(settings_);
  }

  /// A new run whose calendar is served `served` as currentDateTime; returns once the calendar
  /// announced itself.
  DailyRewards& Launch(const std::string& served,
                       const std::function<void(World&)>& build_scene = nullptr) {
    ServeTime(served);
    return Start(3, true, build_scene);
  }

  void ServeTime(const std::string& served) {
    server.Answer("/now", R"({"currentDateTime":")" + served +
                              R"(","dayOfTheWeek":"Sunday",)"
                              R"("currentFileTime":133543062000000000,"serviceResponse":null})");
  }

  /// A new run against whatever the server serves on "/now"; `build_scene` adds the rest of
  /// the scene before the first frame.
  DailyRewards& Start(int max_retries = 3, bool use_service = true,
                      const std::function<void(World&)>& build_scene = nullptr) {
    world_ = std::make_unique<World>();
    if (build_scene) build_scene(*world_);
    GameObject& object = world_->CreateObject("Calendar");
    world_->HoldLifecycle();
    DailyRewards& calendar = object.AddComponent<DailyRewards>();
    calendar.worldClockUrl = server.Url("/now");
    calendar.maxRetries = max_retries;
    calendar.useWorldClockApi = use_service;
    calendar.rewards = WeekOfPrizes();
    world_->ReleaseLifecycle();
    initializations = 0;
    RunUntil([&] { return initializations > 0; });
    return calendar;
  }

  void RunUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "gave up waiting";
      world_->Step(1.0f / 60.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  /// Stores a claim of `day` at `time` (format "O"), as an earlier run would have.
  void StoreClaim(int day, const std::string& time) {
    PlayerPrefs::SetInt("LastReward", day);
    PlayerPrefs::SetString("LastRewardTime", time);
  }

  World& world() { return *world_; }

  /// The web request timeout of the requests started from now on. [Units: s]
  void SetRequestTimeout(double seconds) {
    BuildSettings settings = settings_;
    settings.web_request_timeout_seconds = seconds;
    BuildSettings::Install(settings);
  }

  LocalHttpServer server;
  LogCapture log;
  int initializations = 0;
  bool initialize_error = false;
  std::string initialize_message;

 private:
  TempPrefs prefs_;
  BuildSettings settings_;
  std::unique_ptr<World> world_;
};

}  // namespace ark
