#pragma once
// A helicopter over a floor, for the helicopter kit's tests.

#include <string>

#include "platform/game_object.h"
#include "platform/helicopter.h"
#include "platform/physics.h"
#include "platform/transform.h"
#include "platform/world.h"

namespace ark::heli_test {

inline constexpr float kStep = 0.02f;

/// A 200 m square static slab whose top is at `top`.
inline GameObject& Floor(World& world, float top = 0) {
  GameObject& floor = world.CreateObject("Floor");
  floor.transform().SetPosition({0, top - 0.5f, 0});
  floor.AddComponent<BoxCollider>().size = {200, 1, 200};
  return floor;
}

/// A 2 x 1 x 4 m helicopter body with its origin at the centre, set up as a scene load does:
/// every field first, then the hooks.
inline HelicopterController& Helicopter(World& world, Vec3 position, float mass = 1200) {
  GameObject& heli = world.CreateObject("Helicopter");
  heli.SetActive(false);
  heli.transform().SetPosition(position);
  // The game's pick-up contact: a trigger volume larger than the body, listed first.
  auto& contact = heli.AddComponent<BoxCollider>();
  contact.isTrigger = true;
  contact.size = {3, 4, 5};
  heli.AddComponent<BoxCollider>().size = {2, 1, 4};
  heli.AddComponent<Rigidbody>().mass = mass;
  auto& controller = heli.AddComponent<HelicopterController>();
  heli.SetActive(true);
  return controller;
}

inline void Simulate(World& world, float seconds) {
  for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5f); ++i) world.Step(kStep);
}

inline Rigidbody& BodyOf(HelicopterController& heli) {
  return *heli.gameObject().GetComponent<Rigidbody>();
}

}  // namespace ark::heli_test
