// Traffic costs: the headless gameplay frame of level 1 with eight traffic vehicles and eight
// pedestrians about, against the same frames with the traffic switched off; and one pass of
// the spawner over 200 road nodes in range.

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/autopilot.h"
#include "app/game.h"
#include "app/options.h"
#include "latencies.h"
#include "platform/log.h"
#include "platform/traffic.h"
#include "scratch_dir.h"
#include "support/headless_gameplay.h"
#include "traffic/CreateAI.h"
#include "traffic/traffic_test_scene.h"

namespace ark {
namespace {

constexpr float kFrameTime = 1.0f / 60;
constexpr int kWarmUpFrames = 60 * 20;  // the cow is still being walked to the truck
constexpr int kTimedFrames = 600;
constexpr int kTraffic = 8;  // vehicles, and as many pedestrians
constexpr int kNodesInRange = 200;

Options LevelOne(const std::filesystem::path& data_dir) {
  Options options = HeadlessGameplay(data_dir.string(), kFrameTime, 7);
  options.choice.level = 1;
  options.choice.vehicle = 1;
  return options;
}

// Not inlined, so that a profiler can collect the timed frames alone
// (valgrind --tool=callgrind --toggle-collect='*TimedTrafficFrame*').
[[gnu::noinline]] void TimedTrafficFrame(Game& game) {
  game.RunFrame();
}

bool Full(const AIContoller& traffic) {
  return traffic.currentVehicles >= kTraffic && traffic.currentHumans >= kTraffic;
}

// arg 0: traffic off; arg 1: eight vehicles and eight pedestrians, spawned close together so
// that all of them fit round the player.
void BM_TrafficFrame(benchmark::State& state) {
  const bool traffic_on = state.range(0) != 0;
  const LogLevel level = Log::Level();
  Log::SetLevel(LogLevel::Error);
  ScratchDir data;
  Game game(LevelOne(data.path()));
  if (!game.Start()) {
    state.SkipWithError("the gameplay scene did not start (see the error lines)");
    return;
  }
  game.RunFrame();  // the level's set-up switches its world on, and the traffic on its roads
  // The traffic of that world: its spawner rides under its "Traffic".
  CreateAI* spawner = game.world().FindObjectOfType<CreateAI>();
  Transform* traffic_root = spawner ? spawner->transform().parent() : nullptr;
  GameObject* traffic_object = traffic_root ? &traffic_root->gameObject() : nullptr;
  if (!traffic_object || !AIContoller::manager) {
    state.SkipWithError("the gameplay scene has no traffic");
    return;
  }
  if (traffic_on) {
    spawner->InstantiateTime = 0.05f;
    spawner->vehicleInstantiateRaduis = 12;
  } else {
    traffic_object->SetActive(false);
  }
  Autopilot pilot(game.world(), 1e6);
  game.SetAutopilot(&pilot);
  for (int frame = 0; frame < kWarmUpFrames; ++frame) game.RunFrame();
  if (traffic_on && !Full(*AIContoller::manager)) {
    state.SkipWithError("the traffic never reached eight vehicles and eight pedestrians");
    return;
  }
  {
    Latencies frames(state);
    for (auto _ : state) frames.Measure([&] { TimedTrafficFrame(game); });
  }
  if (traffic_on) {
    state.counters["vehicles"] = AIContoller::manager->currentVehicles;
    state.counters["pedestrians"] = AIContoller::manager->currentHumans;
  }
  game.SetAutopilot(nullptr);
  Log::SetLevel(level);
}

// One step of the spawn loop over 200 nodes within its search radius: each pass fills the
// pool (eight spawns) and tries every other node against the cap.
void BM_TrafficSpawnPass(benchmark::State& state) {
  traffic_test::TrafficScene scene;
  std::vector<Node*> road;
  for (int i = 0; i < kNodesInRange; ++i) {
    const float angle = i * 2.39996f;  // a sunflower spiral fills the disc evenly
    const float radius = 95 * std::sqrt((i + 0.5f) / kNodesInRange);
    road.push_back(&scene.AddNode("N" + std::to_string(i),
                                  {radius * std::cos(angle), 0, radius * std::sin(angle)}));
  }
  traffic_test::TrafficScene::Link(road);
  CreateAI& spawner = scene.AddSpawner();
  spawner.createHumans = false;
  spawner.createVehicles = false;
  spawner.vehicleInstantiateRaduis = 5;
  scene.world().Step(traffic_test::kStep);
  spawner.createVehicles = true;
  {
    Latencies passes(state);
    for (auto _ : state) {
      spawner.StopAllCoroutines();
      spawner.vehicleTimer = 0;
      passes.Measure([&] { spawner.StartCoroutine(spawner.CreateAiNow()); });
      state.PauseTiming();
      spawner.OffVehicles();
      scene.world().Step(traffic_test::kStep);
      state.ResumeTiming();
    }
  }
  state.counters["spawned"] = static_cast<double>(spawner.vehiclesList.size());
}

BENCHMARK(BM_TrafficFrame)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(kTimedFrames)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_TrafficSpawnPass)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ark
