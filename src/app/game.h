#pragma once
// The running program: the world with its systems, the preference store, the scene director
// and the frame loop around them.
//
// Set-up order (Start): build settings (with the ad network's simulation), then the store and
// the values stored before start (components may read them in Awake), then the world and its
// systems, then the first scene. Teardown runs the other way, so the last OnDestroy hooks can
// still write to the store.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/frame_clock.h"
#include "app/frame_host.h"
#include "app/frame_stats.h"
#include "app/options.h"
#include "platform/prefs.h"

namespace ark {

class Autopilot;
class KeyValueStore;
class SceneDirector;
class SqliteStore;
class World;

class Game {
 public:
  explicit Game(Options options);
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  /// Called after each stored write the store has committed, from the first one on (the
  /// level choice and --pref values included); set before Start.
  using StoreWriteListener = std::function<void(std::string_view key, const StoredValue& value)>;
  void SetStoreWriteListener(StoreWriteListener listener) { store_listener_ = std::move(listener); }
  /// Builds everything and loads the first scene; false (with an error line) when that scene
  /// cannot be loaded.
  bool Start();
  /// One frame: the host's events, the autopilot's inputs (when one is set), the world's step,
  /// the host's present.
  void RunFrame();
  /// The autopilot that plays each frame from now on; nullptr: the player's devices alone.
  void SetAutopilot(Autopilot* pilot) { autopilot_ = pilot; }
  /// Why no more frames run; None while they do.
  enum class StopReason { None, Signal, WindowClosed, Quit };
  /// Runs frames until --frames are done or a stop comes (see StopReason).
  void RunUntilStopped();
  StopReason stopReason() const;
  /// Replaces the open scene at once; false with `error` set when it cannot be loaded.
  bool LoadScene(std::string_view name_or_index, std::string& error);
  /// Everything --stats prints: the frame line, then the lines of the stats providers.
  std::vector<std::string> StatsLines() const;

  World& world() { return *world_; }
  KeyValueStore& store();
  FrameHost& host() { return *host_; }
  const Options& options() const { return options_; }
  /// [Units: s] The fixed frame time, or the nominal one when frames run in real time.
  float nominalFrameTime() const { return clock_.nominal(); }

 private:
  void InstallBuildSettings() const;
  /// Creates the store, the world and the world's systems.
  void SetUp();
  std::uint64_t ChooseSeed() const;

  Options options_;
  std::unique_ptr<FrameHost> host_;
  FrameClock clock_;
  FrameStats stats_;
  bool host_closed_ = false;
  // Declared before the world so that it closes after the world's teardown.
  std::unique_ptr<SqliteStore> store_;
  std::unique_ptr<World> world_;
  SceneDirector* director_ = nullptr;  // owned by the world
  Autopilot* autopilot_ = nullptr;
  StoreWriteListener store_listener_;
};

}  // namespace ark
