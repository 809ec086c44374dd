#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/handle.h"

namespace ark {

class CarCamera;
class DrawMapPath;
class GameObject;
class LevelProperties;
class LineRenderer;
class MapCanvasController;
class Rigidbody;

/// Entry of the gameplay scene: switches on the stored level and vehicle (or the helicopter),
/// places it at the level's start pose and points the vehicle camera and minimap at it.
class LevelManager : public Component {
 public:
  /// The running level manager; cleared when it goes.
  static LevelManager* instace;

  std::vector<Handle<GameObject>> Levels;   ///< entry i is level i + 1
  std::vector<Handle<GameObject>> Players;  ///< by vehicle number
  std::vector<int> Reward;                  ///< coins per level, index = level number - 1
  Handle<LevelProperties> CurrentLevelProperties;
  Handle<LevelProperties> FreeModeLevelProperties;
  Handle<DrawMapPath> mapPath;        ///< route drawer of the active vehicle
  Handle<GameObject> SelectedPlayer;  ///< the vehicle or helicopter in use
  Handle<LineRenderer> Line;          ///< the minimap route line
  Handle<GameObject> aIContoller;
  Handle<CarCamera> carCamera;
  Handle<MapCanvasController> canvasController;
  int CurrentLevel = 0;                        ///< index into Levels
  int coinsCounter = 0;                        ///< extra coins the results screen adds
  std::vector<Handle<GameObject>> AnimalList;  ///< loaded animals, used as a stack
  Handle<Rigidbody> AnimalRigidbody;
  Handle<GameObject> Helicoper;

  /// Registers `instace`.
  void Awake() override;
  /// The set-up, then the level briefing. Runs before the first frame's updates, after every
  /// Awake of the scene, so the HUD has registered whatever the order of the scene's objects.
  void Start() override;
  /// The development key P advances one objective.
  void Update() override;
  void OnDestroy() override;

  /// The current objective is done.
  void TaskCompleted();
  /// Part way through a level: parks the vehicle where it stands and hands the player the
  /// helicopter, waiting at `pad`, as the level's player from now on.
  void TakeHelicopter(const Transform& pad);

 private:
  bool ChooseLevel();
  bool ChooseFreeRoam();
  void PlaceVehicle();
  void BoardHelicopter();
  /// Puts the helicopter and its camera at `pad`; false (logged) when there is none.
  bool PlaceHelicopter(const Transform& pad);
  void ShowBriefing();
  void PointCamerasAt(GameObject& player);
};

}  // namespace ark
