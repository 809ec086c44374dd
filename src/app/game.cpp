/*
 * Runs one game from start to stop: it installs the settings, builds the world with its systems,
 * loads the first scene and steps frames. Start must come before any frame, since it creates the
 * store, world, host and director the other methods use. In a frame, control passes from the
 * host's events through the autopilot, if there is one, to the world's step and the presentation.
 * RunUntilStopped looks for a reason to stop between frames, so a frame once begun is finished.
 */
#include "app/game.h"

#include <filesystem>
#include <random>

#include "app/autopilot.h"
#include "app/build_settings_file.h"
#include "app/stop_signal.h"
#include "app/stored_value.h"
#include "app/window_host.h"
#include "engine/scene/scene_director.h"
#include "engine/store/save_notice.h"
#include "engine/store/sqlite_store.h"
#include "platform/ad_sdk.h"
#include "platform/analytics.h"
#include "platform/application.h"
#include "platform/layers.h"
#include "platform/log.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/stats.h"
#include "platform/window.h"
#include "platform/world.h"
#include "state/VehicleStore.h"

namespace ark {
namespace {

// A frame time given in the options wins even with a window; nullopt means real time.
std::optional<float> FixedFrameTime(const Options& options, const FrameHost& host) {
  if (options.frame_time) return options.frame_time;
  if (host.realTime()) return std::nullopt;
  return FrameClock::kHeadlessFrameTime;
}

}  // namespace

// The clock has no default constructor; this one stands in until SetUp knows the host.
Game::Game(Options options) : options_(std::move(options)), clock_(std::nullopt) {}

Game::~Game() {
  // The world goes first, while the store is still installed for whatever its teardown touches.
  // The store is then uninstalled only if it is still this game's, so another game's stays in
  // place.
  world_.reset();
  if (PlayerPrefs::Installed() == store_.get()) PlayerPrefs::Install(nullptr);
}

bool Game::Start() {
  Application::ResetQuit();  // a quit asked for by an earlier run in this process is over
  // Comes before SetUp, so the build settings and ad simulation are in place when the systems are
  // created.
  InstallBuildSettings();
  SetUp();
  std::string error;  // the director has logged it
  if (!LoadScene(options_.scene, error)) {
    Log::Error("the game ends: its first scene '" + options_.scene + "' did not load");
    return false;
  }
  // The start-up scene starts analytics; a run that begins past it (--scene, --level) would
  // otherwise keep its events in memory and lose them at exit.
  if (director_->activeSceneBuildIndex() != 0) AnalyticsSdk::Initialize();
  return true;
}

void Game::SetUp() {
  // The store comes first: components may read stored values in Awake.
  store_ = std::make_unique<SqliteStore>(options_.data_dir);
  store_->SetWriteListener(store_listener_);
  PlayerPrefs::Install(store_.get());
  // The preset values are written after the level choice and so have the last word on a key both
  // write.
  StoreLevelChoice(options_.choice);
  for (const PresetPref& pref : options_.prefs) WriteStoredValue(*store_, pref.key, pref.value);

  world_ = std::make_unique<World>();
  world_->random().Seed(ChooseSeed());
  // Systems take their turns in each frame in the order they are added here.
  Layers::LoadFile((std::filesystem::path(options_.content_dir) / "layers.json").string());
  Physics::Get(*world_);
  if (!options_.data_dir.empty())
    Navigation::Get(*world_).SetCacheDirectory(
        (std::filesystem::path(options_.data_dir) / "navmesh-cache").string());
  AnalyticsSdk::SetDirectory(options_.data_dir);
  AdSdk::AttachWorld(*world_);
  world_->AddSystem(CreateAudioSystem(*world_, options_.headless));
  RenderSettings render;
  render.headless = options_.headless;
  render.width = options_.width;
  render.height = options_.height;
  render.quality = options_.quality.value_or(-1);
  auto& renderer = static_cast<Renderer&>(world_->AddSystem(CreateRenderer(*world_, render)));
  host_ = std::make_unique<WindowHost>(renderer);
  // The host must exist by now: whether it runs in real time decides between a fixed and a
  // measured frame time.
  const std::optional<float> fixed_frame_time = FixedFrameTime(options_, *host_);
  clock_ = FrameClock(fixed_frame_time);
  auto director = std::make_unique<SceneDirector>(*world_, options_.content_dir);
  // Taken before the move below: the world owns the director, and this pointer is valid only as
  // long as the world lives.
  director_ = director.get();
  // With fixed frames, a load must not span more or fewer frames depending on the machine's speed,
  // or the run would not replay.
  director->SetAwaitBackgroundLoads(fixed_frame_time.has_value());
  world_->AddSystem(std::move(director));
  VehicleStore::Install(*world_);
  world_->AddSystem(std::make_unique<SaveNotice>(*world_));
}

void Game::InstallBuildSettings() const {
  const auto file = std::filesystem::path(options_.content_dir) / "config.toml";
  std::vector<std::string> errors;
  BuildSettings settings = ReadBuildSettings(file, ProcessEnvironment(), errors);
  for (const std::string& error : errors) Log::Error("build settings: " + error);
  // Must precede the next line, which moves `settings` away.
  AdSdk::SetSimulation(settings.ads);
  BuildSettings::Install(std::move(settings));
}

std::uint64_t Game::ChooseSeed() const {
  if (options_.seed) return *options_.seed;
  // Each draw gives 32 bits: the first fills the upper half, the second the lower.
  const std::uint64_t seed = (std::uint64_t{std::random_device{}()} << 32) | std::random_device{}();
  Log::Info("random seed " + std::to_string(seed) + " (pass --seed " + std::to_string(seed) +
            " to replay this run)");
  return seed;
}

KeyValueStore& Game::store() {
  return *store_;
}

void Game::RunFrame() {
  stats_.BeginFrame();
  // A close request does not cut the frame short; stopReason reports it afterwards.
  if (!host_->PollEvents(world_->input())) host_closed_ = true;
  // After the events and before the step, so what the autopilot does counts in this same frame.
  if (autopilot_) autopilot_->BeforeFrame();
  world_->Step(clock_.Next());
  host_->Present();
  stats_.EndFrame();
}

void Game::RunUntilStopped() {
  // The limit counts all frames of this game, including those run by direct RunFrame calls; a
  // limit of 0 runs none.
  while (stopReason() == StopReason::None &&
         (!options_.frames || stats_.frames() < *options_.frames))
    RunFrame();
}

// The order is a ranking: if a signal and a quit request are both pending, the signal is reported.
Game::StopReason Game::stopReason() const {
  if (StopSignalReceived()) return StopReason::Signal;
  if (host_closed_) return StopReason::WindowClosed;
  if (Application::quitRequested()) return StopReason::Quit;
  return StopReason::None;
}

// `error` is written only on failure.
bool Game::LoadScene(std::string_view name_or_index, std::string& error) {
  if (director_->LoadNow(name_or_index)) return true;
  error = director_->lastError();
  return false;
}

std::vector<std::string> Game::StatsLines() const {
  std::vector<std::string> lines = {stats_.Summary()};
  for (std::string& line : StatsReport::Lines()) lines.push_back(std::move(line));
  return lines;
}

}  // namespace ark
