// Road-graph points and the traffic manager.

#include <string_view>
#include <utility>

#include "kits/traffic_crowd.h"
#include "platform/game_object.h"
#include "platform/layers.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/traffic.h"
#include "platform/transform.h"
#include "platform/world.h"

namespace ark {

Node* Node::Following(WayMove way) const {
  const GameObject* linked = (way == WayMove::Left ? previousNode : nextNode).get();
  if (!linked || linked == &gameObject()) return nullptr;
  return linked->GetComponent<Node>();
}

AIContoller* AIContoller::manager = nullptr;

namespace {
constexpr float kPlayerReach = 6;  // the longest of the player's vehicles, half over [m]
}  // namespace

void AIContoller::Awake() {
  manager = this;
  // Road nodes are there to be found by queries; nothing needs their contacts.
  if (const int nodes = Layers::NameToLayer("RoadNode"); nodes >= 0)
    for (int layer = 0; layer < 32; ++layer)
      Physics::Get(world()).IgnoreLayerCollision(nodes, layer);
}

void AIContoller::OnEnable() {
  manager = this;
}

void AIContoller::OnDisable() {
  if (manager == this) manager = nullptr;
}

void AIContoller::OnDestroy() {
  if (manager == this) manager = nullptr;
}

const std::vector<Vec3>& AIContoller::ActiveKeepClear() {
  // Few of the places are on at a time and they only change when something is switched on or
  // off; the places themselves stay where the level put them.
  const std::uint64_t version = world().componentsVersion();
  if (keep_clear_version_ == version && keep_clear_places_ == keepClear.size())
    return keep_clear_now_;
  keep_clear_version_ = version;
  keep_clear_places_ = keepClear.size();
  keep_clear_now_.clear();
  for (const Handle<GameObject>& place : keepClear)
    if (const GameObject* object = place.get(); object && object->activeInHierarchy())
      keep_clear_now_.push_back(object->transform().position());
  return keep_clear_now_;
}

void AIContoller::TakeTaggedMovers() {
  const std::uint64_t version = world().componentsVersion();
  if (tagged_version_ == version) return;
  tagged_version_ = version;
  tagged_movers_.clear();
  // How far past its origin each kind may reach: the longest of its kind, half over. [m]
  constexpr std::pair<std::string_view, float> kKinds[] = {{"Player", kPlayerReach},
                                                           {"TpsPlayer", 1.5f}};
  for (const auto& [tag, reach] : kKinds)
    world().ForEachWithTag(tag, [this, reach](GameObject& object) {
      tagged_movers_.push_back({&object, reach});
    });
}

const std::vector<AIContoller::Mover>& AIContoller::Movers() {
  if (movers_frame_ == time().frameCount()) return movers_;
  movers_frame_ = time().frameCount();
  movers_.clear();
  for (const AIVehicle* vehicle : AIVehicle::In(world()))
    movers_.push_back(
        {vehicle->transform().position(), vehicle->bodyLength * 0.5f, &vehicle->gameObject()});
  TakeTaggedMovers();
  for (const TaggedMover& tagged : tagged_movers_)
    if (const GameObject* object = tagged.object.get())
      movers_.push_back({object->transform().position(), tagged.reach, object});
  if (const GameObject* steered = player.get())
    movers_.push_back({steered->transform().position(), kPlayerReach, steered});
  if (const auto* crowd = world().GetSystem<PedestrianCrowd>())
    crowd->ForEachPosition([this](Vec3 at) { movers_.push_back({at, 0.5f, nullptr}); });
  return movers_;
}

void AIContoller::LateUpdate() {
  // Until the level names what the player steers, that is its active vehicle.
  if (!player) player = world().FindWithTag("Player");
  const GameObject* followed = player.get();
  if (!followed) return;
  for (const Handle<GameObject>& follower : followers)
    if (GameObject* object = follower.get())
      object->transform().SetPosition(followed->transform().position());
}

ARK_REGISTER_COMPONENT(Node, {
  t.Field("previousNode", &Node::previousNode);
  t.Field("nextNode", &Node::nextNode);
  t.Field("widthDistance", &Node::widthDistance);
  t.Field("mode", &Node::mode);
  t.Field("branches", &Node::branches);
})

ARK_REGISTER_COMPONENT(AIContoller, {
  t.Field("maxVehicles", &AIContoller::maxVehicles);
  t.Field("maxHumans", &AIContoller::maxHumans);
  t.Field("maxChaseVehicles", &AIContoller::maxChaseVehicles);
  t.Field("vehicles", &AIContoller::vehicles);
  t.Field("chaseVehicles", &AIContoller::chaseVehicles);
  t.Field("humans", &AIContoller::humans);
  t.Field("currentVehicles", &AIContoller::currentVehicles);
  t.Field("currentCahseVehicles", &AIContoller::currentCahseVehicles);
  t.Field("currentHumans", &AIContoller::currentHumans);
  t.Field("player", &AIContoller::player);
  t.Field("followers", &AIContoller::followers);
  t.Field("keepClear", &AIContoller::keepClear);
  t.Op("SetPlayer", &AIContoller::SetPlayer);
})

}  // namespace ark
