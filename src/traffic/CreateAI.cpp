/*
 * Runs spawning as one coroutine, whose pedestrian and vehicle steps either count a timer down or,
 * at zero, try to spawn. Vehicles are pooled: Start builds them switched off, InstantiateVehicle
 * switches one on and DestroyGameObject switches it off again, while pedestrians are created and
 * destroyed. AIContoller supplies templates and caps and holds the shared population counts,
 * raised here and lowered by DestroyGameObject. SetRoute follows a node's links without null
 * tests, so Usable must have accepted the node first.
 */
#include "traffic/CreateAI.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/game_object.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/scenes.h"
#include "platform/traffic.h"
#include "platform/transform.h"
#include "platform/world.h"

namespace ark {
namespace {

constexpr float kNodeSearchRadius = 100;  // road nodes considered by a vehicle pass [m]
constexpr float kSpawnLift = 0.5f;        // a spawned vehicle stands this high over the ground
constexpr float kChaseMinDistance = 20;   // chase nodes nearer than this are passed over [m]
constexpr float kNavSearchRadius = 100;   // pedestrian spawn points snap this far [m]
constexpr int kIgnoreRaycastLayer = 2;
// What the player drives keeps spawns this far off (its object's origin, within the clearance
// radius): a vehicle spawned onto it would shove it away. [Units: m]
constexpr float kPlayerClearance = 15;

// Walks up through the parents, so a collider on an untagged child, such as a wheel, counts as
// part of its tagged vehicle.
bool Tagged(const Collider& collider, std::string_view tag) {
  for (const Transform* t = &collider.transform(); t; t = t->parent())
    if (t->gameObject().CompareTag(tag)) return true;
  return false;
}

// A link is usable when it names another object that carries a Node.
const char* BrokenLink(const Node& node, const Handle<GameObject>& link) {
  const GameObject* linked = link.get();
  if (!linked) return "is missing";
  if (linked == &node.gameObject()) return "points at the node itself";
  if (!linked->GetComponent<Node>()) return "points at an object without a Node";
  return nullptr;
}

}  // namespace

void CreateAI::Awake() {
  vehicleChaseTimer = 0;
  AICScript = AIContoller::manager;
}

void CreateAI::Start() {
  vehicleChaseTimer = 0;
  // Read again because a manager that registers after this object's Awake would have been missed
  // there.
  AICScript = AIContoller::manager;
  if (const AIContoller* traffic = AICScript.get())
    FillPool(*traffic);
  else
    LogError("there is no AIContoller in the scene; no traffic or pedestrians are spawned");
  CheckRoadGraph();
  StartCoroutine(CreateAiNow());
}

// Copies each of the first `pool` templates once: maxVehicles 10 with 6 templates gives 6
// vehicles, and 4 with 6 gives the first 4.
void CreateAI::FillPool(const AIContoller& traffic) {
  const int templates = static_cast<int>(traffic.vehicles.size());
  int pool = traffic.maxVehicles;
  if (templates == 0) {
    LogError("AIContoller.vehicles is empty; no traffic vehicles are spawned");
    pool = 0;
  } else if (pool < 1) {
    LogError("AIContoller.maxVehicles is " + std::to_string(pool) +
             ", below 1; no traffic vehicles are spawned");
    pool = 0;
  } else if (pool > templates) {
    LogError("AIContoller.maxVehicles is " + std::to_string(pool) + " but only " +
             std::to_string(templates) + " vehicle templates are listed; the pool holds " +
             std::to_string(templates));
    pool = templates;
  }
  for (int j = 0; j < pool; ++j) {
    GameObject* vehicle = scenes().Instantiate(traffic.vehicles[j], TrafficRoot());
    // Stored before the null test, so a failed copy leaves an empty handle and readers of the list
    // must test each entry.
    vehiclesList.emplace_back(vehicle);
    if (!vehicle) continue;
    // This can run DestroyGameObject::OnDisable on a vehicle that was never counted; the test for
    // at least 1 there keeps the count from going negative.
    vehicle->SetActive(false);
    vehicle->SetName("AIVehicle");
  }
}

void CreateAI::CheckRoadGraph() {
  for (const Node* node : world().FindObjectsOfType<Node>()) {
    if (!node->gameObject().GetComponent<Collider>())
      LogError("road node '" + node->gameObject().path() +
               "' has no collider; no vehicle is spawned there");
    // Called for its log alone, so that broken links show up at the start.
    Usable(*node);
  }
}

// Tells whether SetRoute may follow the node's links; `previousNode` matters only on a "TwoWay"
// node. The spawn loop asks again on later passes, so `reported_` holds the log to one line per
// node. When both links are broken, only `nextNode` is named.
bool CreateAI::Usable(const Node& node) {
  const char* next = BrokenLink(node, node.nextNode);
  const char* previous = node.mode == "TwoWay" ? BrokenLink(node, node.previousNode) : nullptr;
  if (!next && !previous) return true;
  if (std::find(reported_.begin(), reported_.end(), &node) == reported_.end()) {
    reported_.push_back(&node);
    LogError("road node '" + node.gameObject().path() + "': " +
             (next ? std::string("nextNode ") + next : std::string("previousNode ") + previous) +
             "; no vehicle is spawned there");
  }
  return false;
}

// Takes off one deltaTime per call, not the time between passes: a timer of 2 at a deltaTime of
// 0.02 lasts about 100 calls. Callers test `!= 0`, so the clamp to exactly 0 is what lets a timer
// end.
float CreateAI::Tick(float timer) const {
  return std::max(0.0f, timer - time().deltaTime());
}

Task CreateAI::CreateAiNow() {
  while (true) {
    // Resolved on each pass, because the manager can go away while the coroutine waits.
    if (AIContoller* traffic = AICScript.get()) {
      HumanStep(*traffic);
      VehicleStep(*traffic);
      ChaseStep(*traffic);
    }
    co_await Seconds{0.2f};
  }
}

void CreateAI::HumanStep(AIContoller& traffic) {
  if (!createHumans || traffic.humans.empty()) return;
  if (humanTimer != 0) {
    humanTimer = Tick(humanTimer);
    return;
  }
  const int pick = random().Range(0, static_cast<int>(traffic.humans.size()));
  CeateAIHuman(traffic.humans[pick]);
  // Set whether or not a pedestrian was spawned, so a full population also waits out the interval.
  humanTimer = InstantiateTime;
}

void CreateAI::VehicleStep(const AIContoller& traffic) {
  if (!createVehicles) return;
  if (vehicleTimer != 0) {
    vehicleTimer = Tick(vehicleTimer);
    return;
  }
  selectedCollider = Physics::Get(world()).OverlapSphere(transform().position(), kNodeSearchRadius,
                                                         static_cast<LayerMask>(nodeMask));
  // Loops over a copy made of handles, because spawning runs other code: a collider destroyed
  // meanwhile tests as null, and a change to `selectedCollider` cannot upset the loop.
  for (const Handle<Collider>& found :
       std::vector<Handle<Collider>>(selectedCollider.begin(), selectedCollider.end())) {
    Node* node = found ? found->gameObject().GetComponent<Node>() : nullptr;
    if (!node || traffic.vehicles.empty()) continue;
    InstantiateVehicle(*node);
    // Set for a node in range even when no vehicle was placed there. With no node found it stays 0
    // and the next pass searches again.
    vehicleTimer = InstantiateTime;
  }
}

void CreateAI::ChaseStep(const AIContoller& traffic) {
  if (!createChaseVehicles) return;
  if (vehicleChaseTimer != 0) {
    vehicleChaseTimer = Tick(vehicleChaseTimer);
    return;
  }
  selectedChaseCollider = Physics::Get(world()).OverlapSphere(
      transform().position(), vehicleChaseInstantiateRaduis, static_cast<LayerMask>(nodeMask));
  for (const Collider* collider : selectedChaseCollider) {
    const float distance = glm::length(collider->transform().position() - transform().position());
    if (distance > kChaseMinDistance && collider->gameObject().GetComponent<Node>() &&
        !traffic.chaseVehicles.empty())
      vehicleChaseTimer = 0.1f;
  }
}

// A "Vehicle" anywhere in the query radius blocks the position, a "Player" only within
// kPlayerClearance. At the default radius of 70, a vehicle 40 m off blocks it and a player 40 m
// off does not.
bool CreateAI::Clear(Vec3 position) {
  for (const Collider* collider :
       Physics::Get(world()).OverlapSphere(position, vehicleInstantiateRaduis)) {
    if (Tagged(*collider, "Vehicle")) return false;
    const float distance = glm::length(collider->transform().position() - position);
    if (distance <= kPlayerClearance && Tagged(*collider, "Player")) return false;
  }
  return true;
}

void CreateAI::InstantiateVehicle(Node& CurrentNode) {
  AIContoller* traffic = AICScript.get();
  if (!traffic) return;
  const Vec3 at = CurrentNode.transform().position();
  const int pool = static_cast<int>(vehiclesList.size());
  // This draw only decides whether to go on: an empty pool or a dead entry ends the attempt. The
  // vehicle placed is the one GetpooledVehicle returns.
  AIVehicle = pool > 0 ? vehiclesList[random().Range(0, pool)] : Handle<GameObject>();
  // The cap and the links are tested before the clearance query, the one costly step; the
  // outcome is the same in every case.
  if (!AIVehicle || traffic->currentVehicles >= traffic->maxVehicles) return;
  if (!Usable(CurrentNode) || !Clear(at)) return;
  RaycastHit ground;
  // Looks for ground straight below the node, with bit 2 cleared from the mask to leave that layer
  // out. Without a hit nothing is spawned.
  if (!Physics::Get(world()).Raycast(at, -kVecUp, ground, std::numeric_limits<float>::infinity(),
                                     kAllLayers & ~(1u << kIgnoreRaycastLayer), false))
    return;
  GameObject* vehicle = GetpooledVehicle();
  AiVehicleCreated = vehicle;
  if (!vehicle) return;
  // Raised only once a vehicle is in hand, so the early returns leave the count alone.
  ++traffic->currentVehicles;
  // Moved before it is switched on, so code run on activation sees the new place. Ground at height
  // 3 puts it at 3.5.
  vehicle->transform().SetPositionAndRotation(ground.point + kVecUp * kSpawnLift, kQuatIdentity);
  vehicle->SetActive(true);
  vehicle->SetName("AIVehicle");
  // `ark::` is needed because plain `AIVehicle` names the handle member inside this class.
  if (vehicle->GetComponent<ark::AIVehicle>()) SetRoute(*vehicle, CurrentNode);
}

// The vehicle must already stand at the node, since Face aims from its position. The shift comes
// last because it runs along the vehicle's own x axis, which turning changes. With `widthDistance`
// 4, a "TwoWay" node shifts it by 4 and the other routes by a random -2 to 2.
void CreateAI::SetRoute(GameObject& vehicle, Node& node) {
  auto& driver = *vehicle.GetComponent<ark::AIVehicle>();
  Transform& pose = vehicle.transform();
  const float width = node.widthDistance;
  float offset = random().Range(-width, width) * 0.5f;
  driver.currentNode = &node.gameObject();
  if (driver.vehicleStatus == VehicleStatus::ChasePlayer) {
    Face(pose, node.nextNode->transform());
    driver.nextNode = &gameObject();
  } else if (node.mode == "TwoWay") {
    // The upper bound is exclusive, as in the index draws above, so this gives 1 or 2.
    randomWay = random().Range(1, 3);
    const bool toward_previous = randomWay == 1;
    driver.wayMove = toward_previous ? WayMove::Left : WayMove::Right;
    driver.myStatue = toward_previous ? "NextPoint" : "PreviousPoint";
    Face(pose, (toward_previous ? node.previousNode : node.nextNode)->transform());
    driver.nextNode = toward_previous ? node.nextNode : node.previousNode;
    offset = width;
  } else {
    driver.wayMove = WayMove::Right;
    driver.myStatue = "PreviousPoint";
    Face(pose, node.nextNode->transform());
    driver.nextNode = node.nextNode;
  }
  pose.SetPosition(pose.TransformPoint({offset, 0, 0}));
}

void CreateAI::Face(Transform& vehicle, const Transform& point) {
  relitivePos = point.position() - vehicle.position();
  // Dropping the height difference keeps the vehicle level when the next node lies uphill.
  relitivePos.y = 0;
  tempRotate = LookRotation(relitivePos, kVecUp);
  vehicle.SetRotation(tempRotate);
}

void CreateAI::CeateAIHuman(const std::string& AIHuman) {
  AIContoller* traffic = AICScript.get();
  if (!traffic) return;
  const Vec3 candidate =
      transform().position() + random().insideUnitSphere() * humanInstantiateRaduis;
  // The cap is tested before the search of the navigation mesh, the one costly step; the
  // outcome is the same in every case.
  if (traffic->currentHumans >= traffic->maxHumans) return;
  NavMeshHit hit;
  // Moves the random point, which may hang in the air, onto the navigation mesh; with no mesh in
  // range nothing is spawned.
  if (!Navigation::Get(world()).SamplePosition(candidate, kNavSearchRadius, kAllAreas, hit)) return;
  ++traffic->currentHumans;
  if (!scenes().Instantiate(AIHuman, hit.position, kQuatIdentity, TrafficRoot()))
    --traffic->currentHumans;
}

Transform* CreateAI::TrafficRoot() const {
  return transform().parent();
}

// Returns the first live entry that is not active, or null when none is free.
GameObject* CreateAI::GetpooledVehicle() const {
  for (const Handle<GameObject>& entry : vehiclesList)
    if (GameObject* vehicle = entry.get(); vehicle && !vehicle->activeInHierarchy()) return vehicle;
  return nullptr;
}

void CreateAI::OffVehicles() {
  for (const Handle<GameObject>& entry : vehiclesList)
    if (GameObject* vehicle = entry.get()) vehicle->SetActive(false);
}

ARK_REGISTER_COMPONENT(CreateAI, {
  t.Field("nodeMask", &CreateAI::nodeMask);
  t.Field("InstantiateTime", &CreateAI::InstantiateTime);
  t.Field("vehicleTimer", &CreateAI::vehicleTimer);
  t.Field("humanTimer", &CreateAI::humanTimer);
  t.Field("vehicleChaseTimer", &CreateAI::vehicleChaseTimer);
  t.Field("createVehicles", &CreateAI::createVehicles);
  t.Field("createChaseVehicles", &CreateAI::createChaseVehicles);
  t.Field("createHumans", &CreateAI::createHumans);
  t.Field("AICScript", &CreateAI::AICScript);
  t.Field("offsetDistance", &CreateAI::offsetDistance);
  t.Field("vehicleInstantiateRaduis", &CreateAI::vehicleInstantiateRaduis);
  t.Field("vehicleChaseInstantiateRaduis", &CreateAI::vehicleChaseInstantiateRaduis);
  t.Field("humanInstantiateRaduis", &CreateAI::humanInstantiateRaduis);
  t.Op("OffVehicles", &CreateAI::OffVehicles);
})

}  // namespace ark
