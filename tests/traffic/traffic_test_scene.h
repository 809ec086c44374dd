#pragma once
// A small traffic scene built in code: a floor with a navigation mesh, the traffic manager, a
// player, road nodes placed one call each, and vehicle and pedestrian templates made in code
// by a scene manager that knows them by name.
//
//   TrafficScene scene;
//   Node& a = scene.AddNode("A", {0, 0, 0});
//   scene.Link({&a, &b, &c});                   // previous/next along the list
//   CreateAI& spawner = scene.AddSpawner();     // its Start runs at the first frame
//   scene.Run(1.0f);

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/game_object.h"
#include "platform/layers.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/scenes.h"
#include "platform/traffic.h"
#include "platform/transform.h"
#include "platform/world.h"
#include "traffic/CreateAI.h"
#include "traffic/DestroyGameObject.h"

namespace ark::traffic_test {

inline constexpr float kStep = 0.02f;
/// Road nodes float this high over the floor, as in the game's road graphs. [Units: m]
inline constexpr float kNodeHeight = 1;

/// Builds templates from code; the open scene never changes.
class TemplateScenes : public SceneManager {
 public:
  explicit TemplateScenes(World& world) : world_(world) {}
  std::map<std::string, std::function<GameObject&(World&)>> templates;

  void LoadScene(std::string_view) override {}
  void LoadScene(int) override {}
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view) override { return nullptr; }
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int) override { return nullptr; }
  int activeSceneBuildIndex() const override { return 2; }
  std::string activeSceneName() const override { return "GamePlay"; }
  std::string SceneNameAt(int) const override { return ""; }
  void DontDestroyOnLoad(GameObject&) override {}
  GameObject* Instantiate(std::string_view name, Transform* parent = nullptr) override {
    return Instantiate(name, {0, 0, 0}, kQuatIdentity, parent);
  }
  GameObject* Instantiate(std::string_view name, Vec3 position, Quat rotation,
                          Transform* parent = nullptr) override {
    auto found = templates.find(std::string(name));
    if (found == templates.end()) return nullptr;
    GameObject& object = found->second(world_);
    if (parent) object.transform().SetParent(parent, false);
    object.transform().SetPositionAndRotation(position, rotation);
    return &object;
  }

 private:
  World& world_;
};

/// A traffic car: tagged "Vehicle", a kinematic body with a box, its driver and despawner.
inline GameObject& Car(World& world, VehicleStatus status = VehicleStatus::AI) {
  GameObject& car = world.CreateObject("Car");
  car.SetActive(false);
  car.SetTag("Vehicle");
  car.SetLayer(Layers::NameToLayer("Vehicle"));
  auto& box = car.AddComponent<BoxCollider>();
  box.size = {1.8f, 1.4f, 4.2f};
  box.center = {0, 0.7f, 0};
  auto& body = car.AddComponent<Rigidbody>();
  body.isKinematic = true;
  body.mass = 1200;
  body.freezeRotation = true;
  body.drag = 1.5f;
  car.AddComponent<AIVehicle>().vehicleStatus = status;
  auto& despawn = car.AddComponent<DestroyGameObject>();
  despawn.vehicle = true;
  despawn.myRoot = &car;
  car.SetActive(true);
  return car;
}

inline GameObject& Pedestrian(World& world) {
  GameObject& man = world.CreateObject("Walker");
  auto& despawn = man.AddComponent<DestroyGameObject>();
  despawn.human = true;
  despawn.myRoot = &man;
  return man;
}

class TrafficScene {
 public:
  TrafficScene() : scenes_(world_) {
    Layers::LoadFile(std::string(ARK_CONTENT_DIR) + "/layers.json");
    world_.SetSceneManager(&scenes_);
    GameObject& floor = world_.CreateObject("Floor");
    floor.SetLayer(Layers::NameToLayer("Ground"));
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().size = {600, 1, 600};
    floor.AddComponent<NavMeshSource>().size = {600, 1, 600};
    GameObject& traffic = world_.CreateObject("Traffic");
    manager_ = &traffic.AddComponent<AIContoller>();
    GameObject& player = world_.CreateObject("Player");
    player.SetTag("Player");
    manager_->player = &player;
    player_ = &player;
    for (int i = 0; i < 8; ++i) AddVehicleTemplate("Car" + std::to_string(i));
    scenes_.templates["Walker"] = [](World& w) -> GameObject& { return Pedestrian(w); };
    manager_->humans = {"Walker"};
  }

  World& world() { return world_; }
  AIContoller& manager() { return *manager_; }
  GameObject& player() { return *player_; }
  TemplateScenes& scenes() { return scenes_; }

  void AddVehicleTemplate(const std::string& name, VehicleStatus status = VehicleStatus::AI) {
    scenes_.templates[name] = [status](World& w) -> GameObject& { return Car(w, status); };
    manager_->vehicles.push_back(name);
  }

  Node& AddNode(const std::string& name, Vec3 position, float width = 3,
                const std::string& mode = "", bool collider = true) {
    GameObject& object = world_.CreateObject(name);
    object.SetLayer(Layers::NameToLayer("RoadNode"));
    object.transform().SetPosition(position + kVecUp * kNodeHeight);
    if (collider) {
      auto& sphere = object.AddComponent<SphereCollider>();
      sphere.isTrigger = true;
      sphere.radius = 0.5f;
    }
    Node& node = object.AddComponent<Node>();
    node.widthDistance = width;
    node.mode = mode;
    return node;
  }

  /// Links the nodes in list order; a loop links the last back to the first, otherwise each
  /// end links back to its neighbour, so that traffic turns round there.
  static void Link(const std::vector<Node*>& nodes, bool loop = false) {
    const std::size_t n = nodes.size();
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t next = i + 1 < n ? i + 1 : (loop ? 0 : i - 1);
      const std::size_t previous = i > 0 ? i - 1 : (loop ? n - 1 : 1);
      nodes[i]->nextNode = &nodes[next]->gameObject();
      nodes[i]->previousNode = &nodes[previous]->gameObject();
    }
  }

  CreateAI& AddSpawner(Vec3 position = {0, 0, 0}) {
    GameObject& object = world_.CreateObject("Spawner");
    object.transform().SetPosition(position);
    auto& spawner = object.AddComponent<CreateAI>();
    spawner.humanInstantiateRaduis = 50;  // every spawn point lies within reach of the mesh
    return spawner;
  }

  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5f); ++i) world_.Step(kStep);
  }

  int ActiveVehicles(const CreateAI& spawner) const {
    int active = 0;
    for (const auto& entry : spawner.vehiclesList)
      if (entry && entry->activeInHierarchy()) ++active;
    return active;
  }

 private:
  World world_;
  TemplateScenes scenes_;
  AIContoller* manager_ = nullptr;
  GameObject* player_ = nullptr;
};

}  // namespace ark::traffic_test
