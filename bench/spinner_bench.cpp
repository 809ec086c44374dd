// Frames of 10,000 spinners (the engine-comparison scene's Rotate) and nothing else: what a
// per-frame component and its transform update cost per object.

#include <benchmark/benchmark.h>

#include "latencies.h"
#include "level/Rotate.h"
#include "platform/transform.h"
#include "platform/world.h"

namespace ark {
namespace {

constexpr int kSpinners = 10000;

void BM_SpinnerUpdate(benchmark::State& state) {
  World world;
  for (int i = 0; i < kSpinners; ++i) {
    GameObject& spinner = world.CreateObject("Spinner" + std::to_string(i));
    spinner.transform().SetLocalPosition(
        {static_cast<float>(i % 50), 1, static_cast<float>(i / 50)});
    spinner.AddComponent<Rotate>();
  }
  world.Step(1.0f / 60);  // Start runs here
  Latencies frames(state);
  for (auto _ : state) frames.Measure([&] { world.Step(1.0f / 60); });
}
BENCHMARK(BM_SpinnerUpdate)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ark
