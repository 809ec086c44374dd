// Opening the gameplay scene headless, with every level and all three worlds in it, up to the
// end of the first frame: the level's set-up has switched its world on and the navigation
// mesh has been built from it. A fresh data directory each time, so no navigation cache
// helps. One case per world, by the level opened.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/game.h"
#include "app/options.h"
#include "level/LevelManager.h"
#include "level/LevelProperties.h"
#include "platform/ad_sdk.h"
#include "platform/analytics.h"
#include "platform/log.h"
#include "support/headless_gameplay.h"

namespace ark {
namespace {

constexpr int kVehicle = 1;

class FreshDataDir {
 public:
  FreshDataDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ark-load-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~FreshDataDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  FreshDataDir(const FreshDataDir&) = delete;
  FreshDataDir& operator=(const FreshDataDir&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

Options LoadOptions(int level, const std::string& data_dir) {
  Options options = HeadlessGameplay(data_dir, 1.0f / 60, 7);
  options.choice.level = level;
  options.choice.vehicle = kVehicle;
  return options;
}

void BM_GameplaySceneLoad(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  const LogLevel previous = Log::Level();
  Log::SetLevel(LogLevel::Error);
  for (auto _ : state) {
    state.PauseTiming();
    auto data = std::make_unique<FreshDataDir>();
    state.ResumeTiming();
    auto game = std::make_unique<Game>(LoadOptions(level, data->path()));
    if (!game->Start()) {
      state.SkipWithError("the gameplay scene did not open (see the error lines)");
      break;
    }
    game->RunFrame();
    state.PauseTiming();
    if (!LevelManager::instace || !LevelManager::instace->CurrentLevelProperties)
      state.SkipWithError("the level was not set up in the first frame");
    game.reset();
    data.reset();
    AdSdk::Reset();  // the ad network is process-wide: each opening starts it afresh
    AnalyticsSdk::Reset();
    state.ResumeTiming();
  }
  Log::SetLevel(previous);
}

// The first level of each world: the base valley, the snow and the desert.
BENCHMARK(BM_GameplaySceneLoad)
    ->ArgName("level")
    ->Arg(1)
    ->Arg(27)
    ->Arg(37)
    ->Iterations(5)
    ->Repetitions(3)
    ->ComputeStatistics("max",
                        [](const std::vector<double>& v) {
                          return *std::max_element(v.begin(), v.end());
                        })
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ark
