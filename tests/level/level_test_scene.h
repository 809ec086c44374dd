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

#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "../kits/truck_rig.h"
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
#include "platform/transform.h"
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
inline AudioClip Clip(const std::string& name, float seconds = 1) {
  AudioClipData data;
  data.name = name;
  data.frequency = 1000;
  data.samples.assign(static_cast<std::size_t>(seconds * 1000.0f), 0.01f);
  return AudioClip::FromData(std::move(data));
}

/// Records the loads asked for; the open scene stays (nothing is replaced).
class RecordingScenes : public SceneManager {
 public:
  std::vector<int> loads;  ///< build indexes, synchronous and asynchronous alike

  void LoadScene(std::string_view) override { loads.push_back(-1); }
  void LoadScene(int build_index) override { loads.push_back(build_index); }
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view) override {
    loads.push_back(-1);
    return nullptr;
  }
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int build_index) override {
    loads.push_back(build_index);
    return nullptr;
  }
  int activeSceneBuildIndex() const override { return kGamePlayIndex; }
  std::string activeSceneName() const override { return "GamePlay"; }
  std::string SceneNameAt(int) const override { return {}; }
  void DontDestroyOnLoad(GameObject& object) override {
    object.world().SetSurvivesSceneLoad(object, true);
  }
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

class LevelScene {
 public:
  LevelScene() : store_(dir_.path()) {
    PlayerPrefs::Install(&store_);
    PrefsManager::SetGameMode("challange");
    PrefsManager::SetCurrentLevel(1);
    PrefsManager::SetSelectedPlayerValue(0);
    AnalyticsSdk::Reset();
    AnalyticsSdk::SetDirectory(dir_.path().string());
    AnalyticsSdk::Initialize();
    world.SetSceneManager(&scenes);
    Physics::Get(world);
    VehicleStore::Install(world);
    world.HoldLifecycle();
    BuildSoundManager();
    BuildFloor();
    BuildHud();
    BuildManager();
  }
  ~LevelScene() {
    world.SetSceneManager(nullptr);
    AnalyticsSdk::Reset();
    PlayerPrefs::Install(nullptr);
  }
  LevelScene(const LevelScene&) = delete;
  LevelScene& operator=(const LevelScene&) = delete;

  // --- Building, before Start --------------------------------------------------------------

  /// A challenge level (inactive), appended to Levels, with `objectives` objectives whose
  /// statements are "Objective 1", "Objective 2", ...; its start pose is at `start`.
  GameObject& AddLevel(LevelType type = LevelType::Drive, int objectives = 0,
                       Vec3 start = {10, 0.8f, 20}) {
    GameObject& level = NewLevel("Level " + std::to_string(manager_->Levels.size() + 1), start);
    level.GetComponent<LevelProperties>()->CurrentLevelType = type;
    manager_->Levels.emplace_back(&level);
    AddObjectives(level, objectives);
    return level;
  }
  /// The free-roam level (inactive), set as FreeModeLevelProperties.
  GameObject& AddFreeLevel(int objectives = 0, Vec3 start = {-10, 0.8f, 5}) {
    GameObject& level = NewLevel("Free Level", start);
    LevelProperties& properties = *level.GetComponent<LevelProperties>();
    properties.freemode = true;
    manager_->FreeModeLevelProperties = &properties;
    AddObjectives(level, objectives);
    return level;
  }
  /// An inactive objective appended to the level's LevelObjective.
  GameObject& AddObjective(GameObject& level, std::string statement,
                           bool isShowCompleteLevel = false) {
    LevelProperties& properties = *level.GetComponent<LevelProperties>();
    GameObject& objective = world.CreateObject(
        level.name() + " objective " + std::to_string(properties.LevelObjective.size() + 1),
        &level.transform());
    objective.SetActive(false);
    auto& text = objective.AddComponent<ObjectiveStatment>();
    text.Statment = std::move(statement);
    text.IsShowCompleteLevel = isShowCompleteLevel;
    properties.LevelObjective.emplace_back(&objective);
    return objective;
  }
  /// An inactive drop-off point of the level; its route marker (first child of its first
  /// child) is returned.
  GameObject& AddDropPosition(GameObject& level, Vec3 at) {
    LevelProperties& properties = *level.GetComponent<LevelProperties>();
    GameObject& drop = world.CreateObject(
        "Drop " + std::to_string(properties.DropPosition.size() + 1), &level.transform());
    drop.SetActive(false);
    drop.transform().SetPosition(at);
    GameObject& holder = world.CreateObject("Holder", &drop.transform());
    GameObject& marker = world.CreateObject("Marker", &holder.transform());
    properties.DropPosition.emplace_back(&drop);
    return marker;
  }
  /// A truck (inactive) with VehicleProperties and a route drawer, appended to Players.
  GameObject& AddVehicle(bool isPessangerinBus = false) {
    const Vec3 parked{5.0f * static_cast<float>(manager_->Players.size()), 0.8f, -30};
    GameObject& vehicle = AddTruck(world, parked).gameObject();
    vehicle.SetActive(false);
    vehicle.SetName("Vehicle " + std::to_string(manager_->Players.size()));
    vehicle.SetTag("Player");
    GameObject& route = world.CreateObject("Route", &vehicle.transform());
    auto& properties = vehicle.AddComponent<VehicleProperties>();
    properties.mapPath = &route.AddComponent<DrawMapPath>();
    properties.isPessangerinBus = isPessangerinBus;
    manager_->Players.emplace_back(&vehicle);
    return vehicle;
  }
  /// The helicopter (inactive, no CarController), set as Helicoper.
  GameObject& AddHelicopter() {
    GameObject& heli = world.CreateObject("Helicopter");
    heli.SetActive(false);
    heli.SetTag("Player");
    heli.transform().SetPosition({0, 5, 60});
    heli.AddComponent<BoxCollider>().size = {2, 1, 4};
    heli.AddComponent<Rigidbody>().mass = 1200;
    heli.AddComponent<HelicopterController>();
    manager_->Helicoper = &heli;
    return heli;
  }
  /// The scene's sound manager. It is built with the scene, before the HUD, so that it has
  /// registered when the HUD wakes, as in the game where it comes from the start-up scene.
  SoundManager& AddSoundManager() { return *sound; }

  /// Releases the lifecycle (every Awake and OnEnable) and runs the first frame (every Start:
  /// the set-up and the level briefing).
  void Start() {
    world.ReleaseLifecycle();
    world.Step(kStep);
  }

  // --- Running --------------------------------------------------------------------------

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Step(kStep);
  }
  /// Frames of kStep for `seconds` of unscaled (real) time.
  void Run(float seconds) { Step(static_cast<int>(seconds / kStep + 0.5f)); }
  /// Steps until `done` holds (at most `limit` seconds of frames); the game time it held at.
  double RunUntil(const std::function<bool()>& done, float limit = 30) {
    for (int frame = 0; frame < static_cast<int>(limit / kStep); ++frame) {
      if (done()) return gameTime();
      Step();
    }
    ADD_FAILURE() << "still waiting after " << limit << " s";
    return gameTime();
  }
  /// Scaled game time since start-up.
  double gameTime() { return world.time().time(); }
  /// Types the open text out and closes the panel, as many times as texts are waiting.
  void CloseObjectivePanels() {
    for (int guard = 0; guard < 16 && objectivePanel().activeSelf(); ++guard) {
      hud().HideObjectivePannel();
      Step();
    }
  }
  /// Presses P for one frame.
  void PressP() {
    world.input().Press(Key::P);
    Step();
    world.input().Release(Key::P);
  }

  // --- Looking --------------------------------------------------------------------------

  UiManagetObjective& hud() { return *hud_; }
  LevelManager& manager() { return *manager_; }
  LevelProperties& level() { return *manager_->CurrentLevelProperties; }
  GameObject& objectivePanel() { return *hud_->ObjectivePannel; }
  GameObject& panel(Handle<GameObject> UiManagetObjective::*which) { return *((*hud_).*which); }
  const std::string& objectiveText() { return hud_->ObjectiveText->text; }
  const std::string& objectiveTitle() { return hud_->ObjectiveTitle->text; }
  const std::string& taskLine() { return hud_->TaskLine->text; }
  float controlsAlpha() { return hud_->DriveControls->GetComponent<CanvasGroup>()->alpha; }
  int ticks() { return hud_->gameObject().GetComponent<AudioSource>()->playingOneShots(); }
  /// The objectives switched on now, by name.
  std::vector<std::string> ActiveObjectives() {
    std::vector<std::string> names;
    for (const auto& objective : level().LevelObjective)
      if (objective->activeSelf()) names.push_back(objective->name());
    return names;
  }
  /// Every analytics event sent so far.
  std::vector<Progression> Events() const {
    std::vector<Progression> events;
    std::ifstream in(dir_.path() / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
      const auto json = nlohmann::json::parse(line);
      events.push_back({json["status"], json["progression"], json["score"]});
    }
    return events;
  }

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
  GameObject& NewLevel(std::string name, Vec3 start) {
    GameObject& level = world.CreateObject(std::move(name));
    level.SetActive(false);
    GameObject& pose = world.CreateObject("Start", &level.transform());
    pose.transform().SetPosition(start);
    pose.transform().SetEulerAngles({0, 90, 0});
    auto& properties = level.AddComponent<LevelProperties>();
    properties.PlayerPosition = &pose;
    properties.LevelStatment = "Briefing of " + level.name();
    return level;
  }
  void AddObjectives(GameObject& level, int count) {
    for (int i = 1; i <= count; ++i) AddObjective(level, "Objective " + std::to_string(i));
  }
  // Created first: in the game it comes from the start-up scene, before the HUD wakes.
  void BuildSoundManager() {
    GameObject& object = world.CreateObject("SoundManager");
    object.SetTag("SoundManager");
    music = &object.AddComponent<AudioSource>();
    GameObject& channel = world.CreateObject("Effects", &object.transform());
    effects = &channel.AddComponent<AudioSource>();
    sound = &object.AddComponent<SoundManager>();
    sound->resource = &channel;
    sound->BgSound = Clip("bg", 30);
    sound->click = Clip("click");
    sound->LevelComplete = Clip("complete");
    sound->levelFail = Clip("fail");
  }
  void BuildFloor() {
    GameObject& floor = world.CreateObject("Floor");
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().size = {400, 1, 400};
  }
  GameObject& Panel(const char* name, Transform& canvas) {
    GameObject& panel = world.CreateObject(name, &canvas);
    panel.SetActive(false);
    return panel;
  }
  void BuildHud() {
    GameObject& canvas = world.CreateObject("HUD");
    canvas.AddComponent<AudioSource>();
    hud_ = &canvas.AddComponent<UiManagetObjective>();
    Transform& parent = canvas.transform();
    GameObject& objective = Panel("ObjectivePannel", parent);
    hud_->ObjectivePannel = &objective;
    hud_->ObjectiveText =
        &world.CreateObject("ObjectiveText", &objective.transform()).AddComponent<Text>();
    hud_->ObjectiveTitle =
        &world.CreateObject("ObjectiveTitle", &objective.transform()).AddComponent<Text>();
    hud_->TaskLine = &world.CreateObject("TaskLine", &parent).AddComponent<Text>();
    hud_->Pause = &Panel("Pause", parent);
    hud_->Fail = &Panel("Fail", parent);
    hud_->Complete = &Panel("Complete", parent);
    hud_->Loading = &Panel("Loading", parent);
    hud_->OutOfFuel = &Panel("OutOfFuel", parent);
    hud_->error = &Panel("error", parent);
    hud_->fuelBar = &world.CreateObject("fuelBar", &parent).AddComponent<Image>();
    GameObject& drive = Panel("DriveControls", parent);
    drive.AddComponent<DrivingControls>();  // feeds the player's car while driving
    drive.AddComponent<CanvasGroup>();
    hud_->DriveControls = &drive;
    hud_->ThirdPersonControl = &Panel("ThirdPersonControl", parent);
    hud_->HeliControl = &Panel("HeliControl", parent);
    hud_->ticksound = Clip("tick", 10);
    BuildCameras();
  }
  void BuildCameras() {
    GameObject& car = world.CreateObject("CarCamera");
    car.SetActive(false);
    carCamera = &car.AddComponent<CarCamera>();
    hud_->Car_camera = &car;
    GameObject& walker = world.CreateObject("WalkerCamera");
    walker.SetActive(false);
    walkerCamera = &walker.AddComponent<WalkerCamera>();
    hud_->walkerCamera = walkerCamera;
    GameObject& heli = world.CreateObject("HeliCam");
    heli.SetActive(false);
    heliCamera = &heli.AddComponent<HelicopterCamera>();
    hud_->HeliCam = heliCamera;
  }
  void BuildManager() {
    GameObject& object = world.CreateObject("LevelManager");
    manager_ = &object.AddComponent<LevelManager>();
    manager_->carCamera = carCamera;
    manager_->Line = &world.CreateObject("MapLine").AddComponent<LineRenderer>();
    GameObject& map = world.CreateObject("Minimap");
    map.AddComponent<RectTransform>();
    map.AddComponent<Image>();
    minimap = &map.AddComponent<MapCanvasController>();
    manager_->canvasController = minimap;
    manager_->Reward = {100, 200, 300};
  }

  TempDir dir_;
  SqliteStore store_;
  UiManagetObjective* hud_ = nullptr;
  LevelManager* manager_ = nullptr;
};

}  // namespace ark::level_test
