#pragma once
// Small scenes for the physics tests: boxes and spheres placed in a world with one call.

#include <gtest/gtest.h>

#include <string>

#include "platform/game_object.h"
#include "platform/physics.h"
#include "platform/transform.h"
#include "platform/world.h"

namespace ark::physics_test {

inline GameObject& Box(World& world, std::string name, Vec3 position, Vec3 size,
                       bool trigger = false) {
  GameObject& object = world.CreateObject(std::move(name));
  object.transform().SetPosition(position);
  auto& box = object.AddComponent<BoxCollider>();
  box.size = size;
  box.isTrigger = trigger;
  return object;
}

inline GameObject& Ball(World& world, std::string name, Vec3 position, float radius,
                        bool trigger = false) {
  GameObject& object = world.CreateObject(std::move(name));
  object.transform().SetPosition(position);
  // Fields first, then the hooks, as the scene loader does it.
  object.SetActive(false);
  auto& sphere = object.AddComponent<SphereCollider>();
  sphere.radius = radius;
  sphere.isTrigger = trigger;
  object.SetActive(true);
  return object;
}

/// A 40 m square floor whose top is at y = 0.
inline GameObject& Floor(World& world) {
  return Box(world, "floor", {0, -0.5f, 0}, {40, 1, 40});
}

inline void Simulate(World& world, float seconds) {
  for (int i = 0; i < static_cast<int>(seconds / 0.02f + 0.5f); ++i) world.Step(0.02f);
}

inline void ExpectNear(Vec3 actual, Vec3 expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace ark::physics_test
