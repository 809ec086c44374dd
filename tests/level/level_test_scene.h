#pragma once
// A small gameplay scene built in code: the HUD with every panel it switches, a LevelManager,
// levels, objectives and vehicles added by one call each, a fresh preference store and
// analytics in a temporary directory, and a scene manager that records the loads asked for.
//
//   LevelScene scene;                        // lifecycle held: set fields freely
//   GameObject& level = scene.AddLevel(LevelType::Drive, 3);
//   scene.AddVehicle();
//   scene.Start();                           // Awake/OnEnable of everything, then one frame
//   scene.hud().HideObjectivePannel();       // the briefing and statements wait in the panel
//   scene.manager().TaskCompleted();
//
// Stored values default to a challenge game ("challange", level 1, vehicle 0); change them
// with PrefsManager before Start. A sound manager with short clips is there from the start
// (`sound`, `music`, `effects`). No audio mixer runs, so a one-shot stays on its source: the
// typewriter's ticks are `scene.ticks()`.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/store/sqlite_store.h"
#include "level/DrawMapPath.h"
#include "level/LevelManager.h"
#include "level/LevelProperties.h"
#include "level/ObjectiveStatment.h"
#include "level/UiManagetObjective.h"
#include "level/VehicleProperties.h"
#include "platform/analytics.h"
#include "platform/audio.h"
#include "platform/game_object.h"
#include "platform/helicopter.h"
#include "platform/minimap.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/scenes.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "platform/walker.h"
#include "platform/world.h"
#include "state/PrefsManager.h"
#include "state/SoundManager.h"
#include "state/VehicleStore.h"
#include "support/temp_dir.h"

namespace ark::level_test {

inline constexpr float kStep = 0.02f;
/// Build index of the gameplay scene; the menu is one below it.
inline constexpr int kGamePlayIndex = 2;

/// A clip of `seconds` of quiet sound.
AudioClip Clip(const std::string& name, float seconds = 1);

/// Records the loads asked for; the open scene stays (nothing is replaced).
class RecordingScenes : public SceneManager {
 public:
  std::vector<int> loads;  ///< build indexes, synchronous and asynchronous alike

  void LoadScene(std::string_view) override;
  void LoadScene(int build_index) override;
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view) override;
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int build_index) override;
  int activeSceneBuildIndex() const override { return kGamePlayIndex; }
  std::string activeSceneName() const override { return "GamePlay"; }
  std::string SceneNameAt(int) const override { return {}; }
  void DontDestroyOnLoad(GameObject& object) override;
  GameObject* Instantiate(std::string_view, Transform*) override { return nullptr; }
  GameObject* Instantiate(std::string_view, Vec3, Quat, Transform*) override { return nullptr; }
};

/// One analytics line.
struct Progression {
  std::string status;
  std::string mode;
  int level = 0;
  bool operator==(const Progression&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Progression& p) {
  return out << p.status << "/" << p.mode << "/" << p.level;
}

// The scene's building and running live in level_test_scene.cpp, compiled once for every suite.
class LevelScene {
 public:
  LevelScene();
  ~LevelScene();
  LevelScene(const LevelScene&) = delete;
  LevelScene& operator=(const LevelScene&) = delete;

  // --- Building, before Start --------------------------------------------------------------

  /// A challenge level (inactive), appended to Levels, with `objectives` objectives whose
  /// statements are "Objective 1", "Objective 2", ...; its start pose is at `start`.
  GameObject& AddLevel(LevelType type = LevelType::Drive, int objectives = 0,
                       Vec3 start = {10, 0.8f, 20});
  /// The free-roam level (inactive), set as FreeModeLevelProperties.
  GameObject& AddFreeLevel(int objectives = 0, Vec3 start = {-10, 0.8f, 5});
  /// An inactive objective appended to the level's LevelObjective.
  GameObject& AddObjective(GameObject& level, std::string statement,
                           bool isShowCompleteLevel = false);
  /// An inactive drop-off point of the level; its route marker (first child of its first
  /// child) is returned.
  GameObject& AddDropPosition(GameObject& level, Vec3 at);
  /// A truck (inactive) with VehicleProperties and a route drawer, appended to Players.
  GameObject& AddVehicle(bool isPessangerinBus = false);
  /// The helicopter (inactive, no CarController), set as Helicoper.
  GameObject& AddHelicopter();
  /// The scene's sound manager. It is built with the scene, before the HUD, so that it has
  /// registered when the HUD wakes, as in the game where it comes from the start-up scene.
  SoundManager& AddSoundManager() { return *sound; }

  /// Releases the lifecycle (every Awake and OnEnable) and runs the first frame (every Start:
  /// the set-up and the level briefing).
  void Start();

  // --- Running --------------------------------------------------------------------------

  void Step(int frames = 1);
  /// Frames of kStep for `seconds` of unscaled (real) time.
  void Run(float seconds) { Step(static_cast<int>(seconds / kStep + 0.5f)); }
  /// Steps until `done` holds (at most `limit` seconds of frames); the game time it held at.
  double RunUntil(const std::function<bool()>& done, float limit = 30);
  /// Scaled game time since start-up.
  double gameTime() { return world.time().time(); }
  /// Types the open text out and closes the panel, as many times as texts are waiting.
  void CloseObjectivePanels();
  /// Presses P for one frame.
  void PressP();

  // --- Looking --------------------------------------------------------------------------

  UiManagetObjective& hud() { return *hud_; }
  LevelManager& manager() { return *manager_; }
  LevelProperties& level() { return *manager_->CurrentLevelProperties; }
  GameObject& objectivePanel() { return *hud_->ObjectivePannel; }
  GameObject& panel(Handle<GameObject> UiManagetObjective::*which) { return *((*hud_).*which); }
  const std::string& objectiveText() { return hud_->ObjectiveText->text; }
  const std::string& objectiveTitle() { return hud_->ObjectiveTitle->text; }
  const std::string& taskLine() { return hud_->TaskLine->text; }
  float controlsAlpha();
  int ticks();
  /// The objectives switched on now, by name.
  std::vector<std::string> ActiveObjectives();
  /// Every analytics event sent so far.
  std::vector<Progression> Events() const;

  World world;
  RecordingScenes scenes;
  SoundManager* sound = nullptr;
  AudioSource* music = nullptr;    ///< the sound manager's music channel
  AudioSource* effects = nullptr;  ///< its effects channel
  CarCamera* carCamera = nullptr;
  WalkerCamera* walkerCamera = nullptr;
  HelicopterCamera* heliCamera = nullptr;
  MapCanvasController* minimap = nullptr;

 private:
  GameObject& NewLevel(std::string name, Vec3 start);
  void AddObjectives(GameObject& level, int count);
  // Created first: in the game it comes from the start-up scene, before the HUD wakes.
  void BuildSoundManager();
  void BuildFloor();
  GameObject& Panel(const char* name, Transform& canvas);
  void BuildHud();
  void BuildCameras();
  void BuildManager();

  TempDir dir_;
  SqliteStore store_;
  UiManagetObjective* hud_ = nullptr;
  LevelManager* manager_ = nullptr;
};

}  // namespace ark::level_test
