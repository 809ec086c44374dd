#pragma once
// The small truck the vehicle tests and benchmarks drive: a 1.5 t chassis box with the
// vehicle controller, its fields set before its hooks run, as the scene loader does it.

#include "platform/game_object.h"
#include "platform/physics.h"
#include "platform/transform.h"
#include "platform/vehicle.h"
#include "platform/world.h"

namespace ark {

inline CarController& AddTruck(World& world, Vec3 position = {0, 0.8f, 0}) {
  GameObject& truck = world.CreateObject("truck");
  truck.SetActive(false);
  truck.transform().SetPosition(position);
  auto& chassis = truck.AddComponent<BoxCollider>();
  chassis.size = {1.9f, 1.2f, 4.2f};
  chassis.center = {0, 0.95f, 0};
  truck.AddComponent<Rigidbody>().mass = 1500;
  auto& car = truck.AddComponent<CarController>();
  truck.SetActive(true);
  return car;
}

}  // namespace ark
