// The frame never waits on the network: a headless frame of the menu scene with the
// daily-reward calendar and its panel while the world-clock request hangs on a local server
// that holds the connection, against the same frame once the clock is set and no request is open.

#include <benchmark/benchmark.h>

#include "engine/scene/scene_director.h"
#include "engine/store/sqlite_store.h"
#include "frontend/DailyRewards.h"
#include "frontend/DailyRewardsInterface.h"
#include "latencies.h"
#include "platform/build_settings.h"
#include "platform/game_object.h"
#include "platform/layers.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/world.h"
#include "scratch_dir.h"
#include "support/local_http_server.h"

namespace ark {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The menu scene with its calendar and panel, the calendar on the world clock at `url` (the
// build's settings for the run); `url` empty uses the device clock.
struct CalendarScene {
  explicit CalendarScene(const std::string& url)
      : store(dir.path()), kept(BuildSettings::Current()) {
    BuildSettings clock = kept;
    clock.world_clock_url = url;
    clock.use_world_clock_api = !url.empty();
    BuildSettings::Install(clock);
    PlayerPrefs::Install(&store);
    Layers::LoadFile(std::string(ARK_CONTENT_DIR) + "/layers.json");
    SceneDirector& director = SceneDirector::Install(world, ARK_CONTENT_DIR);
    loaded = director.LoadNow("MenuScene");
    calendar = world.FindObjectOfType<DailyRewards>(true);
    loaded = loaded && calendar && world.FindObjectOfType<DailyRewardsInterface>(true);
    world.Step(kFrame);
  }
  ~CalendarScene() {
    PlayerPrefs::Install(nullptr);
    BuildSettings::Install(kept);
  }
  const ScratchDir dir;
  SqliteStore store;
  const BuildSettings kept;
  World world;
  bool loaded = false;
  DailyRewards* calendar = nullptr;
};

void RunFrames(benchmark::State& state, CalendarScene& scene) {
  Latencies latencies(state);
  for (auto _ : state) latencies.Measure([&] { scene.world.Step(kFrame); });
}

void BM_FrameWhileClockRequestHangs(benchmark::State& state) {
  const BuildSettings kept = BuildSettings::Current();
  BuildSettings patient = kept;
  patient.web_request_timeout_seconds = 3600;  // the hold outlasts the run
  BuildSettings::Install(patient);
  Log::SetLevel(LogLevel::Error);
  {
    LocalHttpServer server;
    server.Hold("/now");
    CalendarScene scene(server.Url("/now"));
    RunFrames(state, scene);
    if (!scene.loaded || scene.calendar->isInitialized || server.Requests("/now") != 1)
      state.SkipWithError("the request did not hang as planned");
  }
  BuildSettings::Install(kept);
}
BENCHMARK(BM_FrameWhileClockRequestHangs)->Unit(benchmark::kMicrosecond)->Iterations(5000);

void BM_FrameWithClockIdle(benchmark::State& state) {
  Log::SetLevel(LogLevel::Error);
  CalendarScene scene("");
  RunFrames(state, scene);
  if (!scene.loaded || !scene.calendar->isInitialized)
    state.SkipWithError("the device clock was not set");
}
BENCHMARK(BM_FrameWithClockIdle)->Unit(benchmark::kMicrosecond)->Iterations(5000);

}  // namespace
}  // namespace ark
