// Road-graph points and the traffic manager.

#include "platform/game_object.h"
#include "platform/layers.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/traffic.h"
#include "platform/world.h"

namespace ark {

Node* Node::Following(WayMove way) const {
  const GameObject* linked = (way == WayMove::Left ? previousNode : nextNode).get();
  if (!linked || linked == &gameObject()) return nullptr;
  return linked->GetComponent<Node>();
}

AIContoller* AIContoller::manager = nullptr;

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
