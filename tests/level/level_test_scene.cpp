/*
 * Assembles a playable scene in memory and gives tests the means to drive and inspect it. The
 * constructor installs a temporary preference store, points analytics at the same directory, holds
 * the world's lifecycle and builds sound, floor, HUD, cameras and manager in that order. The Add
 * methods then hang levels, objectives and vehicles on the manager, and Start lets them wake. From
 * there tests step fixed frames and read results from the HUD, the manager and the analytics file.
 * Store and analytics are reached through static calls, so the destructor detaches them before the
 * next scene.
 */
#include "level_test_scene.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "../kits/truck_rig.h"
#include "platform/transform.h"

namespace ark::level_test {

// At 1000 samples a second the sample count follows directly from the length: the 10 s tick clip
// holds 10,000 samples.
AudioClip Clip(const std::string& name, float seconds) {
  AudioClipData data;
  data.name = name;
  data.frequency = 1000;
  data.samples.assign(static_cast<std::size_t>(seconds * 1000.0f), 0.01f);
  return AudioClip::FromData(std::move(data));
}

// A load by name has no build index, so it is recorded as -1 and stays distinguishable from the
// loads by index.
void RecordingScenes::LoadScene(std::string_view) {
  loads.push_back(-1);
}
void RecordingScenes::LoadScene(int build_index) {
  loads.push_back(build_index);
}
// The request is recorded and null is returned: there is no operation whose progress a caller
// could follow.
std::shared_ptr<AsyncOperation> RecordingScenes::LoadSceneAsync(std::string_view) {
  loads.push_back(-1);
  return nullptr;
}
std::shared_ptr<AsyncOperation> RecordingScenes::LoadSceneAsync(int build_index) {
  loads.push_back(build_index);
  return nullptr;
}
void RecordingScenes::DontDestroyOnLoad(GameObject& object) {
  object.world().SetSurvivesSceneLoad(object, true);
}

// The store is installed before the first preference is written, and the lifecycle is held before
// the first object is built, so components added below do not wake while their fields are still
// unset.
LevelScene::LevelScene() : store_(dir_.path()) {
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

// Members are destroyed in reverse order of declaration, so the scene manager and the store go
// before the world does. Both are detached here first, which keeps the world's own teardown from
// reaching destroyed objects.
LevelScene::~LevelScene() {
  world.SetSceneManager(nullptr);
  AnalyticsSdk::Reset();
  PlayerPrefs::Install(nullptr);
}

// The number in the name is taken before the level is appended, so names count from 1: the first
// entry of Levels is "Level 1".
GameObject& LevelScene::AddLevel(LevelType type, int objectives, Vec3 start) {
  GameObject& level = NewLevel("Level " + std::to_string(manager_->Levels.size() + 1), start);
  level.GetComponent<LevelProperties>()->CurrentLevelType = type;
  manager_->Levels.emplace_back(&level);
  AddObjectives(level, objectives);
  return level;
}

GameObject& LevelScene::AddFreeLevel(int objectives, Vec3 start) {
  GameObject& level = NewLevel("Free Level", start);
  LevelProperties& properties = *level.GetComponent<LevelProperties>();
  properties.freemode = true;
  manager_->FreeModeLevelProperties = &properties;
  AddObjectives(level, objectives);
  return level;
}

// The name joins the level's name and a position counted from 1, such as "Level 1 objective 2".
// ActiveObjectives reports these names, so tests compare against this exact form.
GameObject& LevelScene::AddObjective(GameObject& level, std::string statement,
                                     bool isShowCompleteLevel) {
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

GameObject& LevelScene::AddDropPosition(GameObject& level, Vec3 at) {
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

// Each vehicle is parked 5 units further along x than the one before, so the third stands at x =
// 10 and they do not start inside one another. Names count from 0 and so match the index in
// Players, unlike the level names.
GameObject& LevelScene::AddVehicle(bool isPessangerinBus) {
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

// The manager holds a single helicopter, so a second call replaces the reference while the first
// object stays in the world.
GameObject& LevelScene::AddHelicopter() {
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

void LevelScene::Start() {
  world.ReleaseLifecycle();
  world.Step(kStep);
}

void LevelScene::Step(int frames) {
  for (int i = 0; i < frames; ++i) world.Step(kStep);
}

// The condition is tested before each step, so one that already holds costs no frame. The limit is
// turned into a frame count, about 1500 for the default 30 s, so the wait also ends when the
// game's time scale is zero. Running out records a test failure but still returns, and the calling
// test goes on.
double LevelScene::RunUntil(const std::function<bool()>& done, float limit) {
  for (int frame = 0; frame < static_cast<int>(limit / kStep); ++frame) {
    if (done()) return gameTime();
    Step();
  }
  ADD_FAILURE() << "still waiting after " << limit << " s";
  return gameTime();
}

// One text can need more than one call, first to finish the typing and then to close. The cap of
// 16 rounds keeps a panel that never closes from hanging the test; it is then simply still open on
// return.
void LevelScene::CloseObjectivePanels() {
  for (int guard = 0; guard < 16 && objectivePanel().activeSelf(); ++guard) {
    hud().HideObjectivePannel();
    Step();
  }
}

// The key is released only after the step, so that frame sees it held.
void LevelScene::PressP() {
  world.input().Press(Key::P);
  Step();
  world.input().Release(Key::P);
}

float LevelScene::controlsAlpha() {
  return hud_->DriveControls->GetComponent<CanvasGroup>()->alpha;
}

// Counts the one-shots on the HUD object's own source, the one BuildHud adds to the canvas.
int LevelScene::ticks() {
  return hud_->gameObject().GetComponent<AudioSource>()->playingOneShots();
}

std::vector<std::string> LevelScene::ActiveObjectives() {
  std::vector<std::string> names;
  for (const auto& objective : level().LevelObjective)
    if (objective->activeSelf()) names.push_back(objective->name());
  return names;
}

// Reads the file anew on each call, one JSON object per line, in the order written. If the file
// cannot be opened the list is empty.
std::vector<Progression> LevelScene::Events() const {
  std::vector<Progression> events;
  std::ifstream in(dir_.path() / "analytics.jsonl");
  for (std::string line; std::getline(in, line);) {
    const auto json = nlohmann::json::parse(line);
    // The fields are filled by position: "progression" becomes the mode and "score" the level
    // number.
    events.push_back({json["status"], json["progression"], json["score"]});
  }
  return events;
}

// Switched off before the component is added, so the level does not become active when the
// lifecycle is released; switching it on is left to the code under test.
GameObject& LevelScene::NewLevel(std::string name, Vec3 start) {
  GameObject& level = world.CreateObject(std::move(name));
  level.SetActive(false);
  GameObject& pose = world.CreateObject("Start", &level.transform());
  pose.transform().SetPosition(start);
  pose.transform().SetEulerAngles({0, 90, 0});
  auto& properties = level.AddComponent<LevelProperties>();
  properties.PlayerPosition = &pose;
  // The name parameter was moved into the object above, so it is read back from there.
  properties.LevelStatment = "Briefing of " + level.name();
  return level;
}

void LevelScene::AddObjectives(GameObject& level, int count) {
  for (int i = 1; i <= count; ++i) AddObjective(level, "Objective " + std::to_string(i));
}

void LevelScene::BuildSoundManager() {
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

// The box is 1 high and centred at y = -0.5, which puts its top at exactly y = 0. The default
// level starts and the parked vehicles, at y = 0.8, are therefore above the ground.
void LevelScene::BuildFloor() {
  GameObject& floor = world.CreateObject("Floor");
  floor.transform().SetPosition({0, -0.5f, 0});
  floor.AddComponent<BoxCollider>().size = {400, 1, 400};
}

GameObject& LevelScene::Panel(const char* name, Transform& canvas) {
  GameObject& panel = world.CreateObject(name, &canvas);
  panel.SetActive(false);
  return panel;
}

// The panels are created switched off, while the task line and fuel bar hang directly on the
// canvas and are active from the start. BuildCameras comes last because it fills further fields of
// the HUD through hud_.
void LevelScene::BuildHud() {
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

// The HUD refers to the car camera by its object but to the other two by their components. All
// three objects start inactive.
void LevelScene::BuildCameras() {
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

// Needs the cameras to be built already, since it copies the carCamera pointer. The three rewards
// differ, so a wallet total shows which entry was paid.
void LevelScene::BuildManager() {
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

}  // namespace ark::level_test
