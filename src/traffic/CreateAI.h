#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace ark {

class AIContoller;
class Collider;
class Node;

/// Keeps a pool of traffic vehicles, places them on free road nodes near itself and spawns
/// pedestrians on the navigation mesh, in a timed loop every 0.2 s of game time.
class CreateAI : public Component {
 public:
  int nodeMask = -1;  ///< layers searched for road-node colliders (a layer mask)
  float InstantiateTime = 2;
  float vehicleTimer = 0;
  float humanTimer = 0;
  float vehicleChaseTimer = 0;
  bool createVehicles = true;
  bool createChaseVehicles = false;
  bool createHumans = true;
  Handle<AIContoller> AICScript;
  Handle<GameObject> AiVehicleCreated;
  Handle<GameObject> AIVehicle;
  float offsetDistance = 70;
  int randomWay = 0;
  Quat tempRotate = kQuatIdentity;
  Vec3 relitivePos{0, 0, 0};
  float vehicleInstantiateRaduis = 70;
  float vehicleChaseInstantiateRaduis = 70;
  float humanInstantiateRaduis = 200;
  std::vector<Handle<GameObject>> vehiclesList;
  std::vector<Collider*> selectedCollider;
  std::vector<Collider*> selectedChaseCollider;

  Task CreateAiNow();
  void InstantiateVehicle(Node& CurrentNode);
  void CeateAIHuman(const std::string& AIHuman);
  GameObject* GetpooledVehicle() const;
  void OffVehicles();

  void Awake() override;
  void Start() override;

 private:
  void FillPool(const AIContoller& traffic);
  void CheckRoadGraph();
  void HumanStep(AIContoller& traffic);
  void VehicleStep(const AIContoller& traffic);
  void ChaseStep(const AIContoller& traffic);
  bool Clear(Vec3 position);
  bool Usable(const Node& node);
  void SetRoute(GameObject& vehicle, Node& node);
  void Face(Transform& vehicle, const Transform& point);
  float Tick(float timer) const;
  /// What the spawner sits under (its world's traffic): what it spawns lives and unloads with
  /// that; a spawner at the top of the scene spawns there.
  Transform* TrafficRoot() const;

  std::vector<const Node*> reported_;  // nodes whose broken links were logged
};

}  // namespace ark
