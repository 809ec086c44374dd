// Level set-up from the stored mode, level and vehicle, and the objective sequence driven
// through LevelManager::TaskCompleted and the development key.

#include "level/LevelManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level_test_scene.h"
#include "platform/log.h"
#include "platform/transform.h"

namespace ark::level_test {
namespace {

using Names = std::vector<std::string>;

TEST(LevelManagerSetUp, ChallengeLevelPlacesTheStoredVehicleAndPointsCamerasAtIt) {
  LevelScene scene;
  scene.AddLevel(LevelType::Drive, 1);
  GameObject& second = scene.AddLevel(LevelType::Drive, 2, {30, 0.8f, -4});
  scene.AddVehicle();
  GameObject& chosen = scene.AddVehicle();
  // The stored level counts from 1 and the stored vehicle from 0. Level 2 therefore becomes index
  // 1, and vehicle 1 is the second one added.
  PrefsManager::SetCurrentLevel(2);
  PrefsManager::SetSelectedPlayerValue(1);
  scene.Start();

  LevelManager& manager = scene.manager();
  EXPECT_EQ(&manager, LevelManager::instace);
  EXPECT_EQ(manager.CurrentLevel, 1);
  EXPECT_EQ(manager.CurrentLevelProperties.get(), second.GetComponent<LevelProperties>());
  EXPECT_TRUE(second.activeSelf());
  EXPECT_EQ(manager.SelectedPlayer.get(), &chosen);
  EXPECT_TRUE(chosen.activeSelf());
  EXPECT_FALSE(manager.Players[0]->activeSelf());
  const Transform& start = scene.level().PlayerPosition->transform();
  EXPECT_NEAR(glm::distance(chosen.transform().position(), start.position()), 0, 1e-3f);
  // A quaternion and its negative describe the same rotation, so the absolute value of the dot
  // product is compared with 1.
  EXPECT_NEAR(std::abs(glm::dot(chosen.transform().rotation(), start.rotation())), 1, 1e-4f);
  // The route line belongs to the vehicle, so the manager has to take over the one of the chosen
  // vehicle.
  EXPECT_EQ(manager.mapPath.get(), chosen.GetComponent<VehicleProperties>()->mapPath.get());
  EXPECT_EQ(scene.carCamera->target.get(), chosen.GetComponent<CarController>());
  EXPECT_EQ(scene.minimap->player.get(), &chosen);
  EXPECT_EQ(scene.ActiveObjectives(), Names{"Level 2 objective 1"});
}

TEST(LevelManagerSetUp, HelicopterLevelFliesFromTheStartPoseWithTheVehicleOff) {
  LevelScene scene;
  scene.AddLevel(LevelType::Heli, 1, {-20, 12, 8});
  GameObject& vehicle = scene.AddVehicle();
  GameObject& heli = scene.AddHelicopter();
  scene.Start();

  LevelManager& manager = scene.manager();
  const Vec3 start = scene.level().PlayerPosition->transform().position();
  // A vehicle is present and selectable, yet the level type decides: it stays off and the
  // helicopter becomes the selected player.
  EXPECT_FALSE(vehicle.activeSelf());
  EXPECT_TRUE(heli.activeSelf());
  EXPECT_EQ(manager.SelectedPlayer.get(), &heli);
  EXPECT_NEAR(glm::distance(heli.transform().position(), start), 0, 1e-3f);
  // The camera may have begun easing toward its follow place by the end of the first frame,
  // but only from the start pose: it was put there first.
  EXPECT_LT(glm::distance(scene.heliCamera->transform().position(), start), 2.0f);
  // The car camera must not be given a target here, while the minimap follows whichever player was
  // selected.
  EXPECT_EQ(scene.carCamera->target.get(), nullptr);
  EXPECT_EQ(scene.minimap->player.get(), &heli);
  EXPECT_EQ(manager.mapPath.get(), nullptr) << "a helicopter level keeps the editor's mapPath";
}

// Stands for a first task that gives the player an animal to steer as soon as it is on.
class SteerOnEnable : public Component {
 public:
  // Runs while the level is being set up, at the moment the objective is switched on, so the HUD's
  // instance has to be registered by then. The objective's own transform is what gets steered.
  void OnEnable() override { UiManagetObjective::instance->ChangeControlToTps(transform()); }
};

TEST(LevelManagerSetUp, FirstTaskThatHandsOverAnAnimalKeepsTheControls) {
  LevelScene scene;
  GameObject& level = scene.AddLevel(LevelType::Drive);
  // The level starts with no objective of its own from AddLevel, which makes this one the first
  // task.
  GameObject& objective = scene.AddObjective(level, "Walk the cow");
  objective.AddComponent<SteerOnEnable>();
  scene.AddVehicle();
  scene.Start();

  // Switching the first objective on and choosing the driving controls both belong to set-up. If
  // the driving controls were put on last, they would take the animal away from the player again,
  // and these checks would find the car camera active.
  EXPECT_TRUE(scene.walkerCamera->gameObject().activeSelf());
  EXPECT_EQ(scene.walkerCamera->target.get(), &objective);
  EXPECT_FALSE(scene.hud().Car_camera->activeSelf());
  EXPECT_FALSE(scene.hud().DriveControls->activeSelf());
}

// One stored level and vehicle pair of which one value is invalid. With two entries in both lists,
// the valid levels are 1 and 2 and the valid vehicles 0 and 1.
struct StoredOutOfRange {
  const char* name;
  int level;
  int vehicle;
  const char* named;  // the stored value the error names
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of the
// struct. Failure messages then show the case name instead of raw bytes.
void PrintTo(const StoredOutOfRange& c, std::ostream* out) {
  *out << c.name;
}

class LevelManagerStoredValues : public testing::TestWithParam<StoredOutOfRange> {};

TEST_P(LevelManagerStoredValues, OutOfRangeFallsBackToTheFirstEntryWithAnError) {
  const StoredOutOfRange& c = GetParam();
  // The capture exists before the scene, so errors logged during set-up are caught.
  LogCapture log;
  LevelScene scene;
  GameObject& first = scene.AddLevel(LevelType::Drive, 1);
  scene.AddLevel(LevelType::Drive, 1);
  GameObject& vehicle = scene.AddVehicle();
  scene.AddVehicle();
  PrefsManager::SetCurrentLevel(c.level);
  PrefsManager::SetSelectedPlayerValue(c.vehicle);
  scene.Start();

  EXPECT_TRUE(first.activeSelf());
  EXPECT_EQ(scene.manager().CurrentLevel, 0);
  EXPECT_EQ(scene.manager().SelectedPlayer.get(), &vehicle);
  // The message must carry the value as stored, not the index derived from it, along with the
  // length of the list it missed.
  EXPECT_TRUE(log.ContainsError(std::string(c.named) + " is outside") &&
              log.ContainsError("(list of 2)"))
      << "no error names " << c.named;
}

// The other value stays valid in each case, so the expected error has a single cause. Level 3 and
// vehicle 2 both mean index 2, the first one past a list of two; level 0 would be index -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelManagerStoredValues,
    testing::Values(StoredOutOfRange{"LevelZero", 0, 0, "(CURRENT_LEVEL) 0"},
                    StoredOutOfRange{"LevelPastTheEnd", 3, 0, "(CURRENT_LEVEL) 3"},
                    StoredOutOfRange{"VehicleNegative", 1, -1, "SELECTEDPlayer) -1"},
                    StoredOutOfRange{"VehiclePastTheEnd", 1, 2, "SELECTEDPlayer) 2"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelManagerSetUp, AFreshStorePlaysTheFirstLevelWithoutAnError) {
  LogCapture log;
  LevelScene scene;
  GameObject& first = scene.AddLevel(LevelType::Drive, 1);
  scene.AddLevel(LevelType::Drive, 1);
  scene.AddVehicle();
  // A missing key is not the same as a stored 0. Both end at the first level, but the stored 0 is
  // reported as an error and the missing key is not.
  PlayerPrefs::DeleteKey(PrefsManager::CurrentLevel);
  scene.Start();
  EXPECT_TRUE(first.activeSelf());
  EXPECT_EQ(scene.manager().CurrentLevel, 0);
  EXPECT_FALSE(log.ContainsError("CURRENT_LEVEL"));
}

// The first block has a vehicle but no level, the second a level but no vehicle. The scopes end
// one scene before the next is built.
TEST(LevelManagerSetUp, EmptyListsSetNothingUp) {
  {
    LogCapture log;
    LevelScene scene;
    scene.AddVehicle();
    scene.Start();
    EXPECT_FALSE(scene.manager().CurrentLevelProperties);
    EXPECT_FALSE(scene.objectivePanel().activeSelf());
  }
  {
    LogCapture log;
    LevelScene scene;
    GameObject& level = scene.AddLevel(LevelType::Drive, 1);
    scene.Start();
    // Without a vehicle the level is not switched on either, so no half-prepared level is left
    // running.
    EXPECT_FALSE(level.activeSelf());
    EXPECT_FALSE(scene.manager().SelectedPlayer);
  }
}

}  // namespace
}  // namespace ark::level_test
