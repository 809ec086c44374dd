// Ten minutes of free roam with traffic, headless and seeded, with a stand-in for the player
// driving round the roads: no traffic vehicle strays from the road graph unless it was struck,
// none falls through the ground, the traffic counters always match the live traffic, and the
// number of objects stays flat once the first minute has filled the roads.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/options.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/traffic.h"
#include "platform/transform.h"
#include "platform/world.h"
#include "support/headless_gameplay.h"
#include "support/temp_dir.h"
#include "traffic/CreateAI.h"

namespace ark {
namespace {

constexpr float kFrameTime = 0.05f;  // large frames keep the soak quick; physics steps at 0.02
constexpr float kSoakSeconds = 600;
constexpr float kSettleSeconds = 60;
constexpr float kDriveSpeed = 14;  // the stand-in player [Units: m/s]

float DistanceToSegment(Vec3 p, Vec3 a, Vec3 b) {
  const Vec2 pa{p.x - a.x, p.z - a.z}, ba{b.x - a.x, b.z - a.z};
  const float t = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-6f), 0.0f, 1.0f);
  return glm::length(pa - ba * t);
}

// Distance from the centre line of the nearest linked pair of road points, and that pair's
// lane width.
struct OffRoad {
  float distance = 1e9f;
  float width = 0;
};

OffRoad FromGraph(Vec3 p, const std::vector<Node*>& nodes) {
  OffRoad best;
  for (const Node* node : nodes)
    if (const Node* next = node->Following(WayMove::Right)) {
      const float d =
          DistanceToSegment(p, node->transform().position(), next->transform().position());
      if (d < best.distance) best = {d, std::max(node->widthDistance, next->widthDistance)};
    }
  return best;
}

int CountObjects(const World& world) {
  int count = 0;
  std::function<void(const Transform&)> visit = [&](const Transform& t) {
    ++count;
    for (const Transform* child : t.children()) visit(*child);
  };
  for (const GameObject* root : world.roots()) visit(root->transform());
  return count;
}

// The stand-in player: runs back and forth along the road points in graph order.
class Tourist {
 public:
  Tourist(GameObject& body, std::vector<Node*> route) : body_(body), route_(std::move(route)) {}
  void Move(float dt) {
    const Vec3 target = route_[index_]->transform().position();
    const Vec3 at = body_.transform().position();
    const Vec3 to = target - at;
    const float step = kDriveSpeed * dt;
    if (glm::length(to) <= step) {
      body_.transform().SetPosition(target);
      index_ += direction_;
      if (index_ == 0 || index_ + 1 == static_cast<int>(route_.size())) direction_ = -direction_;
      return;
    }
    body_.transform().SetPosition(at + glm::normalize(to) * step);
  }

 private:
  GameObject& body_;
  std::vector<Node*> route_;
  int index_ = 1;
  int direction_ = 1;
};

TEST(TrafficSoakTest, TenMinutesOfFreeRoamStayOnTheRoadsAndCountRight) {
  TempDir dir;
  Options options = HeadlessGameplay((dir.path() / "data").string(), kFrameTime, 11);
  options.choice.free_roam = true;
  options.choice.vehicle = 0;
  const LogLevel level = Log::Level();
  Log::SetLevel(LogLevel::Error);
  Game game(options);
  ASSERT_TRUE(game.Start());
  game.RunFrame();  // the level's set-up switches its world on, and the traffic on its roads
  World& world = game.world();
  AIContoller* traffic = AIContoller::manager;
  const CreateAI* spawner = world.FindObjectOfType<CreateAI>();
  ASSERT_TRUE(traffic && spawner);
  const std::vector<Node*> nodes = world.FindObjectsOfType<Node>();
  ASSERT_GT(nodes.size(), 40u);
  GameObject& stand_in = world.CreateObject("StandIn");
  stand_in.transform().SetPosition(nodes.front()->transform().position());
  Tourist tourist(stand_in, nodes);

  std::vector<Handle<GameObject>> struck;  // vehicles struck since they last came on the road
  int settled_objects = 0, fewest = 1 << 30, most = 0, busiest = 0, crowd = 0;
  float worst = 0;  // farthest from the road graph, in lanes
  const int frames = static_cast<int>(kSoakSeconds / kFrameTime);
  for (int frame = 0; frame < frames; ++frame) {
    world.time().SetTimeScale(1);  // past the briefing and any panel: traffic keeps running
    tourist.Move(kFrameTime);
    traffic->player = &stand_in;
    game.RunFrame();

    int active = 0;
    for (const Handle<GameObject>& entry : spawner->vehiclesList) {
      GameObject* vehicle = entry.get();
      ASSERT_TRUE(vehicle) << "a pooled vehicle was destroyed";
      if (!vehicle->activeInHierarchy()) {
        std::erase(struck, entry);
        continue;
      }
      ++active;
      const Vec3 p = vehicle->transform().position();
      ASSERT_GT(p.y, -1) << "a traffic vehicle fell through the ground at frame " << frame;
      if (vehicle->GetComponent<AIVehicle>()->isHit() &&
          std::find(struck.begin(), struck.end(), entry) == struck.end())
        struck.push_back(entry);
      if (std::find(struck.begin(), struck.end(), entry) != struck.end()) continue;
      // A lane runs from the centre line to twice `widthDistance` out; a vehicle may stray
      // half a lane beyond that (turning round at a road's end). Its lane is its own road's:
      // it may turn round where it meets a narrower one.
      const GameObject* heading_for = vehicle->GetComponent<AIVehicle>()->currentNode.get();
      const Node* own = heading_for ? heading_for->GetComponent<Node>() : nullptr;
      const OffRoad off = FromGraph(p, nodes);
      const float lane = std::max(off.width, own ? own->widthDistance : 0.0f);
      worst = std::max(worst, off.distance / lane);
      ASSERT_LE(off.distance, 3 * lane)
          << "a traffic vehicle left the road at (" << p.x << ", " << p.z << "), frame " << frame;
    }
    ASSERT_EQ(traffic->currentVehicles, active) << "frame " << frame;
    busiest = std::max(busiest, active);
    crowd = std::max(crowd, traffic->currentHumans);
    ASSERT_EQ(traffic->currentHumans,
              static_cast<int>(world.FindObjectsOfType<Pedestrian>().size()))
        << "frame " << frame;

    const float t = (frame + 1) * kFrameTime;
    const int objects = CountObjects(world);
    if (t < kSettleSeconds) continue;
    if (!settled_objects) settled_objects = objects;
    fewest = std::min(fewest, objects);
    most = std::max(most, objects);
  }
  EXPECT_GE(busiest, 4);  // the roads were busy
  EXPECT_GE(crowd, 4);
  // Pedestrians come and go, each a small tree of objects; nothing else may pile up.
  const int pedestrian_objects = traffic->maxHumans * 16;
  EXPECT_LE(most - settled_objects, pedestrian_objects);
  EXPECT_LE(settled_objects - fewest, pedestrian_objects);
  RecordProperty("objects_after_a_minute", settled_objects);
  RecordProperty("objects_most", most);
  RecordProperty("worst_off_road_in_lanes", std::to_string(worst));
  Log::SetLevel(level);
}

}  // namespace
}  // namespace ark
