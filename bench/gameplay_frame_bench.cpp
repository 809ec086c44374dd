// Frames of the whole game with vehicle 1 while the truck is being driven, on the first level
// of each world (1 in the valley, 27 in the snow, 37 in the desert), given as the argument: the
// autopilot plays the level from its start (walking the cow into the truck) until the drive
// objective is on and the truck is moving, then the frames of the drive are timed while it keeps
// driving. Headless, and in a 1280 x 720 window, where the process's peak memory is reported too.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <system_error>

#include "app/autopilot.h"
#include "app/game.h"
#include "app/options.h"
#include "latencies.h"
#include "level/LevelManager.h"
#include "level/LevelProperties.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/vehicle.h"

namespace ark {
namespace {

constexpr int kVehicle = 1;
constexpr float kFrameTime = 1.0f / 60;
constexpr int kFramesToTheDrive = 60 * 180;  // the walk to the truck takes far less
constexpr int kTimedFrames = 1500;           // 25 s of a drive that lasts about 38 s
constexpr float kDrivingKmh = 5;
constexpr double kAutopilotTimeout = 1e6;  // the benchmark decides when the run ends [Units: s]

// A fresh data directory, so that no progress or navigation cache of an earlier run counts.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ark-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Drops info lines while alive; errors still reach the console.
class ErrorsOnly {
 public:
  ErrorsOnly() : previous_(Log::Level()) { Log::SetLevel(LogLevel::Error); }
  ~ErrorsOnly() { Log::SetLevel(previous_); }
  ErrorsOnly(const ErrorsOnly&) = delete;
  ErrorsOnly& operator=(const ErrorsOnly&) = delete;

 private:
  LogLevel previous_;
};

// The objective index of `level`'s first parking task in the level table; nullopt when the
// table has none.
std::optional<int> DriveObjective(int level) {
  std::ifstream in(std::string(ARK_CONTENT_DIR) + "/levels/levels.json");
  const nlohmann::json table = nlohmann::json::parse(in, nullptr, false);
  if (table.is_discarded() || !table.contains("levels")) return std::nullopt;
  for (const nlohmann::json& entry : table["levels"]) {
    if (entry.value("level", 0) != level || !entry.contains("tasks")) continue;
    for (std::size_t task = 0; task < entry["tasks"].size(); ++task)
      if (entry["tasks"][task].contains("park")) return static_cast<int>(task);
  }
  return std::nullopt;
}

// [Units: ms] CPU time of every thread of the process so far, the software rasterizer's too.
double ProcessCpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

bool OnObjective(int objective) {
  const LevelManager* manager = LevelManager::instace;
  return manager && manager->CurrentLevelProperties &&
         manager->CurrentLevelProperties->currentobjective == objective;
}

bool TruckMoving() {
  const LevelManager* manager = LevelManager::instace;
  if (!manager || !manager->SelectedPlayer) return false;
  const auto* car = manager->SelectedPlayer->GetComponent<CarController>();
  return car && car->speedKmh() > kDrivingKmh;
}

Options GameplayOptions(int level, bool headless, const std::string& data_dir) {
  Options options;
  options.headless = headless;
  options.scene = "GamePlay";
  options.data_dir = data_dir;
  options.content_dir = ARK_CONTENT_DIR;
  options.frame_time = kFrameTime;  // the same game time per frame, windowed or not
  options.seed = 7;
  options.choice.level = level;
  options.choice.vehicle = kVehicle;
  return options;
}

// Plays until the truck moves on the drive objective; false when it never does.
bool PlayToTheDrive(Game& game, const Autopilot& pilot, int objective) {
  for (int frame = 0; frame < kFramesToTheDrive; ++frame) {
    if (pilot.outcome() != AutopilotOutcome::Running) return false;
    if (OnObjective(objective) && TruckMoving()) return true;
    game.RunFrame();
  }
  return false;
}

// One timed frame, kept out of line so that a profiler can collect the timed frames alone
// (valgrind --tool=callgrind --toggle-collect='*TimedFrame*').
[[gnu::noinline]] void TimedFrame(Game& game) {
  game.RunFrame();
}

void RunGameplayFrames(benchmark::State& state, bool headless) {
  const int level = static_cast<int>(state.range(0));
  const std::optional<int> objective = DriveObjective(level);
  if (!objective) {
    state.SkipWithError("levels/levels.json: the level has no parking task to time");
    return;
  }
  ErrorsOnly quiet;
  ScratchDir data;
  Game game(GameplayOptions(level, headless, data.path()));
  if (data.path().empty() || !game.Start()) {
    state.SkipWithError("the gameplay scene did not start (see the error lines)");
    return;
  }
  if (game.host().realTime() == headless) {
    state.SkipWithError("no display for the window (set DISPLAY or run bench/run)");
    return;
  }
  Autopilot pilot(game.world(), kAutopilotTimeout);
  game.SetAutopilot(&pilot);
  if (!PlayToTheDrive(game, pilot, *objective)) {
    state.SkipWithError(("the truck was never driven: " + pilot.report()).c_str());
    return;
  }
  const double cpu_before = ProcessCpuMs();
  {
    Latencies frames(state);
    for (auto _ : state) frames.Measure([&] { TimedFrame(game); });
  }
  // What a frame costs the whole machine: the software rasterizer's threads count too.
  state.counters["process_cpu_ms"] = (ProcessCpuMs() - cpu_before) / kTimedFrames;
  if (!OnObjective(*objective))
    state.SkipWithError("the drive ended before the timed frames did; time fewer of them");
  game.SetAutopilot(nullptr);
}

void BM_GameplayFrameHeadless(benchmark::State& state) {
  RunGameplayFrames(state, true);
}

void BM_GameplayFrameWindowed(benchmark::State& state) {
  RunGameplayFrames(state, false);
  // The process's peak: benchmarks run before this one in the same process count too.
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024;  // kB on Linux
}

BENCHMARK(BM_GameplayFrameHeadless)
    ->ArgName("level")
    ->Arg(1)
    ->Arg(27)
    ->Arg(37)
    ->Iterations(kTimedFrames)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_GameplayFrameWindowed)
    ->ArgName("level")
    ->Arg(1)
    ->Arg(27)
    ->Arg(37)
    ->Iterations(kTimedFrames)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace ark
