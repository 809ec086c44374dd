// Opening the menu: "MenuScene" read, built and through its first frame headless (components
// created and started), as on every arrival from the start-up or the gameplay scene.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/scene/scene_director.h"
#include "engine/store/sqlite_store.h"
#include "platform/layers.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/world.h"
#include "scratch_dir.h"

namespace ark {
namespace {

void BM_MenuSceneLoad(benchmark::State& state) {
  const ScratchDir dir;
  SqliteStore store(dir.path());
  PlayerPrefs::Install(&store);
  Layers::LoadFile(std::string(ARK_CONTENT_DIR) + "/layers.json");
  Log::SetLevel(LogLevel::Error);  // the load's information line is not part of the figure
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<World>();
    SceneDirector& director = SceneDirector::Install(*world, ARK_CONTENT_DIR);
    state.ResumeTiming();
    if (!director.LoadNow("MenuScene")) state.SkipWithError(director.lastError().c_str());
    world->Step(1.0f / 60);
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  Log::SetLevel(LogLevel::Info);
  PlayerPrefs::Install(nullptr);
}
BENCHMARK(BM_MenuSceneLoad)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

}  // namespace
}  // namespace ark
