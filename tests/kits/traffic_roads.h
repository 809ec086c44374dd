#pragma once
// Roads for the traffic driving tests: a square loop and a straight, a spawner that spawns only
// when told, and a ram that strikes a vehicle as the player would.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/game_object.h"
#include "platform/physics.h"
#include "platform/traffic.h"
#include "platform/transform.h"
#include "platform/world.h"
#include "traffic/CreateAI.h"
#include "traffic/traffic_test_scene.h"

namespace ark::traffic_test {

inline float DistanceToSegment(Vec3 p, Vec3 a, Vec3 b) {
  const Vec2 pa{p.x - a.x, p.z - a.z}, ba{b.x - a.x, b.z - a.z};
  const float t = glm::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * t);
}

inline float DistanceToRoad(Vec3 p, const std::vector<Node*>& road, bool loop) {
  float best = 1e9f;
  const std::size_t n = road.size();
  for (std::size_t i = 0; i + 1 < n + (loop ? 1 : 0); ++i)
    best = std::min(best, DistanceToSegment(p, road[i]->transform().position(),
                                            road[(i + 1) % n]->transform().position()));
  return best;
}

// A square of 60 m sides with a point every 20 m, running counter-clockwise seen from above.
inline std::vector<Node*> Square(TrafficScene& scene, const std::string& mode, float width = 3) {
  std::vector<Node*> road;
  const std::vector<Vec2> corners{{-30, -30}, {30, -30}, {30, 30}, {-30, 30}};
  for (int side = 0; side < 4; ++side)
    for (int step = 0; step < 3; ++step) {
      const Vec2 at = glm::mix(corners[side], corners[(side + 1) % 4], step / 3.0f);
      road.push_back(
          &scene.AddNode("N" + std::to_string(road.size()), {at.x, 0, at.y}, width, mode));
    }
  TrafficScene::Link(road, true);
  return road;
}

inline CreateAI& QuietSpawner(TrafficScene& scene) {
  CreateAI& spawner = scene.AddSpawner({0, 0, -250});
  spawner.createVehicles = false;
  spawner.createHumans = false;
  scene.world().Step(kStep);
  return spawner;
}

inline GameObject& SpawnAt(CreateAI& spawner, Node& node) {
  spawner.InstantiateVehicle(node);
  GameObject* car = spawner.AiVehicleCreated.get();
  EXPECT_TRUE(car);
  return *car;
}

// A straight road along +Z from z = 0 to 200.
inline std::vector<Node*> Straight(TrafficScene& scene, int points = 11) {
  std::vector<Node*> road;
  for (int i = 0; i < points; ++i)
    road.push_back(&scene.AddNode("S" + std::to_string(i), {0, 0, i * 20.0f}, 0.01f));
  TrafficScene::Link(road);
  return road;
}

// A ram tagged "Player" sliding sideways into `target` at 15 m/s.
inline void Ram(TrafficScene& scene, const GameObject& target) {
  GameObject& ram = scene.world().CreateObject("Ram");
  scene.manager().player = &ram;
  ram.SetTag("Player");
  ram.transform().SetPosition(target.transform().position() + Vec3{6, 0.8f, 0});
  ram.AddComponent<BoxCollider>().size = {1.5f, 1.2f, 1.5f};
  auto& body = ram.AddComponent<Rigidbody>();
  body.mass = 1500;
  body.useGravity = false;
  body.SetVelocity({-15, 0, 0});
}

}  // namespace ark::traffic_test
