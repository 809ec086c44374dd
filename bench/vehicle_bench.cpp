// One fixed step of a street: the player's truck driving on its raycast wheels among 16
// kinematic traffic bodies that code moves every step. The truck burns fuel as in the game;
// no store is installed, so the stored write itself (BM_PrefsSetFuel) is not counted here.

#include <benchmark/benchmark.h>

#include <vector>

#include "kits/truck_rig.h"
#include "latencies.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/transform.h"
#include "platform/vehicle.h"
#include "platform/world.h"

namespace ark {
namespace {

constexpr float kStep = 0.02f;
constexpr int kTraffic = 16;

Rigidbody& TrafficCar(World& world, int index) {
  GameObject& car = world.CreateObject("traffic");
  car.transform().SetPosition({index % 2 == 0 ? -6.0f : 6.0f, 0.8f, -80.0f + index * 10});
  car.AddComponent<BoxCollider>().size = {1.8f, 1.4f, 4};
  auto& body = car.AddComponent<Rigidbody>();
  body.SetKinematic(true);
  return body;
}

void BM_VehicleStep(benchmark::State& state) {
  LogCapture quiet;
  World world;
  world.time().SetFixedDeltaTime(kStep);
  GameObject& road = world.CreateObject("road");
  road.transform().SetPosition({0, -0.5f, 0});
  road.AddComponent<BoxCollider>().size = {400, 1, 2000};
  CarController& player = AddTruck(world);
  std::vector<Rigidbody*> traffic;
  for (int i = 0; i < kTraffic; ++i) traffic.push_back(&TrafficCar(world, i));
  for (int i = 0; i < 50; ++i) world.Step(kStep);  // settled on its wheels
  player.SetInput(0.6f, 0.2f, 0, false);

  Latencies steps(state);
  for (auto _ : state) {
    for (Rigidbody* car : traffic)
      car->MovePosition(car->transform().position() + Vec3(0, 0, 8 * kStep));
    steps.Measure([&] { world.Step(kStep); });
  }
}
BENCHMARK(BM_VehicleStep)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ark
