// Cost of the physics: one fixed step of town traffic on a 1 km road grid, and the overlap
// sphere the traffic spawner casts among 10,000 road-node markers, beside the same search done
// by testing every collider's distance.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "platform/game_object.h"
#include "platform/physics.h"
#include "platform/transform.h"
#include "platform/world.h"

namespace ark {
namespace {

constexpr int kNodeLayer = 8;
constexpr float kRoadSpacing = 100;  // a road every 100 m each way
constexpr int kRoadLines = 11;       // 0 to 1000 m

GameObject& StaticBox(World& world, Vec3 position, Vec3 size, bool trigger = false) {
  GameObject& object = world.CreateObject("box");
  object.transform().SetPosition(position);
  object.SetActive(false);
  auto& box = object.AddComponent<BoxCollider>();
  box.size = size;
  box.isTrigger = trigger;
  object.SetActive(true);
  return object;
}

void BuildRoads(World& world) {
  for (int line = 0; line < kRoadLines; ++line) {
    const float across = line * kRoadSpacing;
    for (int segment = 0; segment + 1 < kRoadLines; ++segment) {
      const float along = segment * kRoadSpacing + kRoadSpacing / 2;
      StaticBox(world, {along, -0.5f, across}, {kRoadSpacing, 1, 10});
      StaticBox(world, {across, -0.5f, along}, {10, 1, kRoadSpacing});
    }
  }
}

// Cars on the east-west roads, each driven back and forth along its road as a driver would.
class Traffic {
 public:
  Traffic(World& world, int cars, int checkpoints) {
    for (int i = 0; i < cars; ++i) {
      const float road = (i % kRoadLines) * kRoadSpacing;
      const float lane = i % 2 == 0 ? 2.5f : -2.5f;
      GameObject& car =
          StaticBox(world, {20 + (i / kRoadLines) * 50.0f, 1, road + lane}, {2, 1.5f, 4});
      cars_.push_back(&car.AddComponent<Rigidbody>());
      heading_.push_back(i % 2 == 0 ? 1.0f : -1.0f);
    }
    for (int i = 0; i < checkpoints; ++i)
      StaticBox(world, {50 + (i % 10) * 95.0f, 1, (i % kRoadLines) * kRoadSpacing}, {4, 4, 10},
                true);
  }

  void Drive() {
    for (std::size_t i = 0; i < cars_.size(); ++i) {
      const float x = cars_[i]->transform().position().x;
      if (x > 980) heading_[i] = -1;
      if (x < 20) heading_[i] = 1;
      cars_[i]->SetVelocity({10 * heading_[i], cars_[i]->velocity().y, 0});
    }
  }

 private:
  std::vector<Rigidbody*> cars_;
  std::vector<float> heading_;
};

void BM_PhysicsStep(benchmark::State& state) {
  World world;
  BuildRoads(world);
  Traffic traffic(world, 200, 50);
  for (int i = 0; i < 50; ++i) world.Step(0.02f);  // cars settle on the roads
  for (auto _ : state) {
    traffic.Drive();
    world.Step(0.02f);
  }
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

// 10,000 half-metre road-node markers over a square kilometre, laid out as a scene holds them:
// 100 roads under one road-network object, each road's 100 nodes under the road.
struct NodeField {
  World world;
  std::vector<Collider*> colliders;
  std::vector<Vec3> centres;

  NodeField() {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> spot(50, 950);
    std::uniform_real_distribution<float> offset(-50, 50);
    std::uniform_real_distribution<float> heading(0, 360);
    GameObject& network = world.CreateObject("roads");
    for (int r = 0; r < 100; ++r) {
      GameObject& road = world.CreateObject("road", &network.transform());
      road.transform().SetPosition({spot(random), 0, spot(random)});
      road.transform().SetEulerAngles({0, heading(random), 0});
      for (int n = 0; n < 100; ++n) {
        GameObject& node = world.CreateObject("node", &road.transform());
        node.transform().SetLocalPosition({offset(random), 0.5f, offset(random)});
        node.SetLayer(kNodeLayer);
        node.SetActive(false);
        node.AddComponent<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
        node.SetActive(true);
        colliders.push_back(node.GetComponent<Collider>());
      }
    }
    for (int i = 0; i < 64; ++i) centres.push_back({spot(random), 0, spot(random)});
    for (int i = 0; i < 3; ++i) world.Step(0.02f);
  }

  static NodeField& Get() {
    static NodeField field;
    return field;
  }
};

void BM_OverlapSphere(benchmark::State& state) {
  NodeField& field = NodeField::Get();
  Physics& physics = Physics::Get(field.world);
  std::size_t next = 0;
  for (auto _ : state) {
    const Vec3 centre = field.centres[next++ % field.centres.size()];
    benchmark::DoNotOptimize(physics.OverlapSphere(centre, 100, 1u << kNodeLayer));
  }
}
BENCHMARK(BM_OverlapSphere)->Unit(benchmark::kMicrosecond);

void BM_OverlapBruteForce(benchmark::State& state) {
  NodeField& field = NodeField::Get();
  std::size_t next = 0;
  for (auto _ : state) {
    const Vec3 centre = field.centres[next++ % field.centres.size()];
    std::vector<Collider*> found;
    for (Collider* collider : field.colliders)
      if (((1u << collider->gameObject().layer()) & (1u << kNodeLayer)) != 0 &&
          glm::distance(collider->transform().position(), centre) <= 100)
        found.push_back(collider);
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_OverlapBruteForce)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ark
