// The engine-comparison workload (content/scenes/bench_peer.json) as the game runs it headless,
// with every system the game installs: frames of 1/60 s with physics at 50 steps a second. The
// median frame is the figure to compare.

#include <benchmark/benchmark.h>

#include "engine/scene/scene_director.h"
#include "latencies.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/window.h"
#include "platform/world.h"

namespace ark {
namespace {

void BM_PeerScene(benchmark::State& state) {
  LogCapture quiet;
  World world;
  // In the game's order (app/game.cpp), headless.
  Physics::Get(world);
  world.AddSystem(CreateAudioSystem(world, true));
  RenderSettings render;
  render.headless = true;
  world.AddSystem(CreateRenderer(world, render));
  auto& director = SceneDirector::Install(world, ARK_CONTENT_DIR);
  if (!director.LoadNow("bench_peer")) {
    state.SkipWithError(director.lastError().c_str());
    return;
  }
  Latencies frames(state);
  for (auto _ : state) frames.Measure([&] { world.Step(0.0166667f); });
}
BENCHMARK(BM_PeerScene)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ark
