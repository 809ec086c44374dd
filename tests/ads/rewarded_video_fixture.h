/*
 * SetUp puts the process-wide services in place before a test adds its components, and TearDown
 * takes them out again while the fixture's world and store still exist. In between, a test adds a
 * controller, moves game time on with Run, and reads the recorded events through Count and
 * TimesOf.
 */
#pragma once
// A headless world with the simulated ad network, a temporary store, build settings holding a
// well-formed SDK key and the reward hub; records every network event with its game time.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdCalls.h"
#include "engine/store/sqlite_store.h"
#include "platform/ad_sdk.h"
#include "platform/build_settings.h"
#include "platform/log.h"
#include "platform/world.h"
#include "state/Data.h"
#include "state/PrefsManager.h"
#include "support/temp_dir.h"

namespace ark {

class RewardedVideoTest : public testing::Test {
 protected:
  static constexpr const char* kUnit = "test-rewarded-unit";

  struct Event {
    RewardedAdEvent event;
    double game_time;
  };

  void SetUp() override {
    store_.emplace(dir_.path());
    PlayerPrefs::Install(&*store_);
    // The settings are global, so the previous ones are kept for TearDown to put back.
    saved_settings_ = BuildSettings::Current();
    BuildSettings settings = saved_settings_;
    settings.ad_sdk_key = std::string(86, 'k');
    BuildSettings::Install(settings);

    AdSdk::Reset();
    AdSdk::AttachWorld(world);
    AdSimulation simulation;
    simulation.init_seconds = 0.1f;
    simulation.load_seconds = 0.5f;
    simulation.video_seconds = 1.0f;
    ASSERT_TRUE(AdSdk::SetSimulation(simulation));
    // Walks the enumerators by number, which covers them all only while they are contiguous from 0
    // and ReceivedReward is the last.
    for (int e = 0; e <= static_cast<int>(RewardedAdEvent::ReceivedReward); ++e) {
      const auto event = static_cast<RewardedAdEvent>(e);
      AdSdk::AddRewardedAdHandler(event, [this, event](const std::string&, const AdInfo&) {
        events.push_back({event, world.time().time()});
      });
    }
    world.CreateObject("Data").AddComponent<Data>();
  }

  void TearDown() override {
    // The handlers capture this fixture, so they must go before its members do.
    AdSdk::Reset();
    BuildSettings::Install(saved_settings_);
    PlayerPrefs::Install(nullptr);
  }

  template <class Change>
  void Simulate(Change change) {
    // Starts from the current values, so `change` alters only the fields it sets.
    AdSimulation simulation = AdSdk::simulation();
    change(simulation);
    ASSERT_TRUE(AdSdk::SetSimulation(simulation));
  }

  AdCalls& AddController(const std::string& name = "AdCalls") {
    AdCalls& calls = world.CreateObject(name).AddComponent<AdCalls>();
    calls.RewardadUnitId = kUnit;
    return calls;
  }

  void Run(float seconds, float step = 0.02f) {
    // The small margin absorbs float error in the running sum: 0.6 s in steps of 0.02 is meant to
    // be 30 steps, and a sum just short of 0.6 would add another. A time that isn't a multiple of
    // the step is rounded up to a whole one.
    for (float t = 0; t < seconds - 1e-4f; t += step) world.Step(step);
  }

  long Count(RewardedAdEvent event) const {
    return std::count_if(events.begin(), events.end(),
                         [event](const Event& e) { return e.event == event; });
  }
  std::vector<double> TimesOf(RewardedAdEvent event) const {
    std::vector<double> times;
    for (const Event& e : events)
      if (e.event == event) times.push_back(e.game_time);
    return times;
  }

  // Members are destroyed in reverse order, so the world goes before the log and the store, and
  // the store closes before its directory is removed.
  TempDir dir_;
  std::optional<SqliteStore> store_;
  BuildSettings saved_settings_;
  LogCapture log;
  World world;
  std::vector<Event> events;
};

}  // namespace ark
