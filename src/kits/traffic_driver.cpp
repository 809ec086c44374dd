// The traffic driver: follows its lane along the road graph as a kinematic body.

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "kits/walker_math.h"
#include "platform/game_object.h"
#include "platform/layers.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/traffic.h"
#include "platform/transform.h"
#include "platform/world.h"

namespace ark {
namespace {

constexpr float kMinTurnRadius = 5;     // tightest circle a traffic vehicle drives at speed [m]
constexpr float kMaxTurnRate = 2;       // how fast it can turn when slow [rad/s]
constexpr float kKeepClearRadius = 14;  // how far traffic stays from a keep-clear place [m]

Vec3 RightOf(Vec3 forward) {
  return {forward.z, 0, -forward.x};
}

Vec3 FlatDirection(Vec3 from, Vec3 to, Vec3 fallback) {
  const Vec3 d = walker::Flat(to - from);
  const float length = glm::length(d);
  return length > 1e-4f ? d / length : fallback;
}

float FlatDistance(Vec3 a, Vec3 b) {
  return glm::length(walker::Flat(a - b));
}

constexpr int kGroundProbeSteps = 12;     // fixed steps between two looks at the road's height
constexpr int kThinkSteps = 2;            // fixed steps between two looks at its way
constexpr int kSweepThinks = 2;           // looks at its way between two sweeps of the lane ahead
constexpr float kStrikeReach = 12;        // only the player this near can strike a vehicle [m]
constexpr float kLaneSweepHalfWidth = 1;  // the rays ahead spread this far either side [m]
constexpr float kBumperReach = 1;  // what touches the front within this counts as in the way [m]

// What the player steers: its vehicles, the helicopter and the animals it walks.
bool IsPlayer(const Collider& collider) {
  for (const Transform* t = &collider.transform(); t; t = t->parent())
    if (t->gameObject().CompareTag("Player") || t->gameObject().CompareTag("TpsPlayer"))
      return true;
  return false;
}

WayMove Reversed(WayMove way) {
  return way == WayMove::Left ? WayMove::Right : WayMove::Left;
}

Node* NodeOf(const Handle<GameObject>& object) {
  GameObject* found = object.get();
  return found ? found->GetComponent<Node>() : nullptr;
}

// Switched-on traffic by world, so that the manager need not search the scene each frame.
std::map<const World*, std::vector<AIVehicle*>>& Driving() {
  static std::map<const World*, std::vector<AIVehicle*>> driving;
  return driving;
}

}  // namespace

const std::vector<AIVehicle*>& AIVehicle::In(const World& of) {
  static const std::vector<AIVehicle*> none;
  auto found = Driving().find(&of);
  return found == Driving().end() ? none : found->second;
}

void AIVehicle::OnDisable() {
  auto& list = Driving()[&world()];
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  if (list.empty()) Driving().erase(&world());
}

void AIVehicle::OnEnable() {
  Driving()[&world()].push_back(this);
  blocking_ = Layers::GetMask({"Player", "Animal", "Vehicle"});
  ground_ = Layers::GetMask({"Ground", "Road"});
  strikers_ = Layers::GetMask({"Player"});
  ground_age_ = 0;
  clear_age_ = 0;
  think_age_ = 0;
  wanted_ = 0;
  slowing_to_turn_ = false;
  bike_ = gameObject().GetComponent<BikeControl>();
  speed_ = 0;
  hit_timer_ = 0;
  lane_taken_ = false;
  chase_leg_ = false;
  turning_ = false;
  held_up_ = 0;
  came_from_ = nullptr;
  struck_last_step_ = false;
  shoved_ = 0;
  knocked_ = false;
}

void AIVehicle::TakeLane() {
  lane_taken_ = true;
  const Node* node = NodeOf(currentNode);
  if (!node || node->widthDistance <= 0) return;
  // The spawner placed the vehicle sideways of the node: that offset is its lane.
  const Vec3 offset = transform().position() - node->transform().position();
  lane_fraction_ = std::clamp(
      glm::dot(offset, RightOf(transform().forward())) / node->widthDistance, -1.0f, 1.0f);
}

Vec3 AIVehicle::Target(const Node& node, Vec3 travel) const {
  // Aim along the bisector of the bend at the point, so that the lane keeps its width there.
  Vec3 along = travel;
  if (const Node* after = After(node)) {
    const Vec3 both =
        travel + FlatDirection(node.transform().position(), after->transform().position(), travel);
    if (glm::length(both) > 0.1f) along = glm::normalize(both);
  }
  return node.transform().position() + RightOf(along) * lane_fraction_ * node.widthDistance;
}

bool AIVehicle::Advance() {
  const Node* node = NodeOf(currentNode);
  if (Node* turn_onto = turning_ ? NodeOf(nextNode) : nullptr) {
    turning_ = false;
    wayMove = turn_way_;
    myStatue = wayMove == WayMove::Left ? "NextPoint" : "PreviousPoint";
    if (turn_onto->mode == "TwoWay") lane_fraction_ = 1;  // its right-hand lane
    came_from_ = currentNode;
    currentNode = &turn_onto->gameObject();
    ChooseExit(*turn_onto);
    return true;
  }
  turning_ = false;
  Node* following = node ? node->Following(wayMove) : nullptr;
  // A dead end links back to the point before it: going there is turning round.
  if (following && &following->gameObject() == came_from_.get()) TurnRound();
  if (!following) {
    // The road ends here: turn round onto the other side rather than leave the graph.
    TurnRound();
    following = node ? node->Following(wayMove) : nullptr;
    if (!following) return false;
  }
  came_from_ = currentNode;
  currentNode = &following->gameObject();
  ChooseExit(*following);
  return true;
}

void AIVehicle::ChooseExit(const Node& node) {
  const Node* ahead = node.Following(wayMove);
  nextNode = ahead ? &ahead->gameObject() : nullptr;
  // Where the road ends at the crossing (it links back), going on is no way out.
  const bool dead_end = !ahead || ahead->Following(Reversed(wayMove)) != &node;
  struct Exit {
    const Node* node;
    WayMove way;
  };
  std::vector<Exit> exits;
  if (ahead && !dead_end) exits.push_back({ahead, wayMove});
  for (const Handle<GameObject>& branch : node.branches) {
    const Node* crossing = NodeOf(branch);
    if (!crossing || crossing == &node) continue;
    for (const WayMove way : {WayMove::Right, WayMove::Left}) {
      const Node* onto = crossing->Following(way);
      // A link back toward the crossing point is that road's end, not a way on.
      if (onto && onto->Following(way) != crossing) exits.push_back({onto, way});
    }
  }
  if (exits.empty()) return;
  const Exit& pick =
      exits.size() == 1 ? exits[0] : exits[random().Range(0, static_cast<int>(exits.size()))];
  if (pick.node == ahead && pick.way == wayMove) return;
  turning_ = true;
  turn_way_ = pick.way;
  nextNode = &pick.node->gameObject();
}

void AIVehicle::LoseTime(float wanted, float dt) {
  if (wanted > 0.5f || speed_ > 0.5f) {
    held_up_ = 0;
    return;
  }
  held_up_ += dt;
  if (blocked_by_player_ && held_up_ >= playerPatience) {
    held_up_ = 0;
    gameObject().SetActive(false);
    return;
  }
  if (held_up_ < patience) return;
  held_up_ = 0;
  // Stuck behind traffic or a turn that never comes: turn round where it stands.
  TurnBack();
}

void AIVehicle::TurnBack() {
  turning_ = false;  // the crossing ahead is left behind
  TurnRound();
  came_from_ = nullptr;  // heading back there now is the point, not a dead end
  Advance();
}

void AIVehicle::TurnRound() {
  slowing_to_turn_ = true;
  wayMove = Reversed(wayMove);
  myStatue = wayMove == WayMove::Left ? "NextPoint" : "PreviousPoint";
}

bool AIVehicle::KeepClearAhead(Vec3 position, Vec3 travel) const {
  AIContoller* traffic = AIContoller::manager;
  if (!traffic) return false;
  const Vec3 ahead = position + travel * lookAhead;
  for (const Vec3 at : traffic->ActiveKeepClear()) {
    if (FlatDistance(at, ahead) < kKeepClearRadius &&
        FlatDistance(at, position) > kKeepClearRadius && glm::dot(at - position, travel) > 0)
      return true;
  }
  return false;
}

float AIVehicle::ClearRoadAhead(Vec3 position, Vec3 heading, bool sweep, float dt) {
  // The lane is swept every few looks; in between, the road ahead shrinks by the way driven.
  if (!sweep) {
    clear_ahead_ = std::max(0.0f, clear_ahead_ - speed_ * dt);
    return clear_ahead_;
  }
  const Vec3 front = position + kVecUp * 0.3f + heading * (bodyLength * 0.5f + 0.1f);
  blocked_by_player_ = false;
  const InLane in_lane = NearestInLane(front, heading);
  // Pedestrians have no bodies: the crowd knows where they walk, and it stops short of that.
  float clear = std::min(lookAhead, in_lane.walker);
  clear_ahead_ = clear;
  if (in_lane.body >= clear) return clear;
  Physics& physics = Physics::Get(world());
  // Pressed against something, the rays would start inside it and miss it.
  if (in_lane.body <= kBumperReach)
    for (Collider* touching : physics.OverlapSphere(front, kBumperReach, blocking_, false))
      if (!touching->transform().IsChildOf(transform())) {
        blocked_by_player_ = IsPlayer(*touching);
        clear_ahead_ = 0;
        return 0;
      }
  for (float side : {-kLaneSweepHalfWidth * 0.8f, 0.0f, kLaneSweepHalfWidth * 0.8f}) {
    RaycastHit hit;
    if (!physics.Raycast(front + RightOf(heading) * side, heading, hit, lookAhead, blocking_,
                         false))
      continue;
    if (hit.collider->transform().IsChildOf(transform()) || hit.distance >= clear) continue;
    clear = hit.distance;
    blocked_by_player_ = IsPlayer(*hit.collider);
  }
  clear_ahead_ = clear;
  return clear;
}

AIVehicle::InLane AIVehicle::NearestInLane(Vec3 front, Vec3 heading) const {
  constexpr float kNone = std::numeric_limits<float>::infinity();
  AIContoller* traffic = AIContoller::manager;
  if (!traffic) return {0, kNone};  // nothing known about the road: look
  const Vec3 right = RightOf(heading);
  InLane nearest{kNone, kNone};
  for (const AIContoller::Mover& mover : traffic->Movers()) {
    if (mover.object == &gameObject()) continue;
    const Vec3 offset = walker::Flat(mover.position - front);
    const float along = glm::dot(offset, heading);
    if (along <= -mover.reach || along >= lookAhead + mover.reach ||
        std::abs(glm::dot(offset, right)) >= kLaneSweepHalfWidth + mover.reach)
      continue;
    float& kind = mover.object ? nearest.body : nearest.walker;
    kind = std::min(kind, std::max(0.0f, along - mover.reach));
  }
  return nearest;
}

const Node* AIVehicle::After(const Node& node) const {
  if (turning_ && &node.gameObject() == currentNode.get())
    if (const Node* onto = NodeOf(nextNode)) return onto;
  if (const Node* following = node.Following(wayMove)) return following;
  return node.Following(Reversed(wayMove));  // the road ends: the way back
}

float AIVehicle::CornerSpeed(float turn) const {
  // turn: 0 straight on, 0.5 a right angle, 1 turning round.
  if (turn <= 0.5f) return Lerp(cruiseSpeed, bendSpeed, turn * 2);
  return Lerp(bendSpeed, turnRoundSpeed, (turn - 0.5f) * 2);
}

float AIVehicle::WantedSpeed(Vec3 target, Vec3 position, Vec3 heading, bool sweep, float dt) {
  float wanted = cruiseSpeed;
  // Slow for the bend at the point ahead, harder the sharper it turns.
  if (const Node* node = NodeOf(currentNode))
    if (const Node* after = After(*node)) {
      const Vec3 in = FlatDirection(position, target, heading);
      const Vec3 out = FlatDirection(target, after->transform().position(), in);
      const float corner = CornerSpeed((1 - glm::dot(in, out)) * 0.5f);
      const float distance = std::max(0.0f, FlatDistance(position, target) - reachDistance);
      wanted = std::min(wanted, std::sqrt(corner * corner + 2 * braking * 0.5f * distance));
    }
  // Slow while facing away from the target (turning round), so the turn stays tight.
  const float off_course =
      std::abs(walker::DeltaAngle(walker::YawOf(heading), walker::YawOf(target - position))) / 180;
  wanted = std::min(wanted, CornerSpeed(std::sqrt(off_course)));
  // Brake for whatever stands in the lane ahead.
  const float gap = ClearRoadAhead(position, heading, sweep, dt) - stopGap;
  wanted = std::min(wanted, std::sqrt(2 * braking * std::max(gap, 0.0f)));
  // Wait at a junction until it lets this vehicle through.
  for (WaysControl* junction : WaysControl::In(world()))
    if (junction->Covers(position) && !junction->RequestPass(gameObject())) wanted = 0;
  return wanted;
}

bool AIVehicle::StruckByMovingBody() {
  // Only the player strikes traffic; far from it, the query can be spared.
  const AIContoller* traffic = AIContoller::manager;
  const GameObject* player = traffic ? traffic->player.get() : nullptr;
  const Vec3 centre = transform().position() + kVecUp * 0.8f;
  if (player && FlatDistance(player->transform().position(), centre) > bodyLength + kStrikeReach)
    return false;
  Physics& physics = Physics::Get(world());
  const LayerMask layers = strikers_ | (player ? 1u << player->layer() : 0u);
  for (Collider* collider : physics.OverlapSphere(centre, bodyLength * 0.5f, layers, false)) {
    const Rigidbody* body = collider->attachedRigidbody();
    if (!body || body->isKinematic || collider->transform().IsChildOf(transform())) continue;
    if (glm::length(body->velocity()) >= hitSpeed && body->gameObject().CompareTag("Player"))
      return true;
  }
  return false;
}

float AIVehicle::GroundHeight(Vec3 position) {
  if (ground_age_-- > 0) return ground_y_;
  ground_age_ = kGroundProbeSteps;
  RaycastHit hit;
  ground_y_ =
      Physics::Get(world()).Raycast(position + kVecUp * 3.0f, -kVecUp, hit, 10, ground_, false)
          ? hit.point.y
          : position.y - rideHeight;
  return ground_y_;
}

void AIVehicle::FixedUpdate() {
  const float dt = time().fixedDeltaTime();
  const bool struck = StruckByMovingBody();
  if (struck && !struck_last_step_) OnStruck();
  struck_last_step_ = struck;
  if (knocked_) {
    hit_timer_ = std::max(0.0f, hit_timer_ - dt);
    // Shoved along by the player for longer than a knock keeps it standing, it leaves the road
    // (back to the pool) rather than be pushed ahead of the player all the way.
    const auto* body = gameObject().GetComponent<Rigidbody>();
    if (body && glm::length(body->velocity()) >= hitSpeed) shoved_ += dt;
    if (shoved_ > hitRecovery) {
      gameObject().SetActive(false);
      return;
    }
    if (hit_timer_ > 0 || struck) return;
    knocked_ = false;
    shoved_ = 0;
    // Back on its wheels and under its own control, it finds its lane again; a bike is a
    // dynamic body throughout.
    if (auto* body = gameObject().GetComponent<Rigidbody>();
        body && !gameObject().GetComponent<BikeControl>())
      body->SetKinematic(true);
  }
  if (vehicleStatus != VehicleStatus::AI && vehicleStatus != VehicleStatus::ChasePlayer) return;
  Drive(dt);
}

void AIVehicle::OnStruck() {
  hit_timer_ = hitRecovery;
  knocked_ = true;
  speed_ = 0;
  // Struck, it stops driving and becomes a plain heavy body: whatever hit it can push it
  // aside, and its drag brings it to rest rather than letting it fly off.
  if (auto* body = gameObject().GetComponent<Rigidbody>(); body && body->isKinematic) {
    body->SetKinematic(false);
    body->SetVelocity({0, 0, 0});
  }
  if (auto* bike = gameObject().GetComponent<BikeControl>()) bike->Crash();
}

void AIVehicle::Drive(float dt) {
  if (!lane_taken_) TakeLane();
  const Node* node = NodeOf(currentNode);
  if (!node) return;
  const Vec3 position = transform().position();
  const Vec3 heading = FlatDirection({}, transform().forward(), kVecForward);
  // It looks at its way every few steps and in between drives on toward what it saw.
  if (think_age_-- <= 0) {
    think_age_ = kThinkSteps - 1;
    if (!Think(*node, position, heading, dt * kThinkSteps)) return;
  }
  Move(position, heading, dt);
}

bool AIVehicle::Think(const Node& node, Vec3 position, Vec3 heading, float dt) {
  const bool chasing = vehicleStatus == VehicleStatus::ChasePlayer && chase_leg_;
  target_ = chasing && nextNode ? nextNode->transform().position() : Target(node, heading);
  if (!chasing && FlatDistance(position, target_) < reachDistance) {
    if (vehicleStatus == VehicleStatus::ChasePlayer)
      chase_leg_ = true;
    else
      Advance();
    think_age_ = 0;  // the next step looks at the new target
    return false;
  }
  // What lies ahead is looked at every few looks at its way.
  const bool sweep = clear_age_-- <= 0;
  if (sweep) clear_age_ = kSweepThinks - 1;
  if (sweep && !chasing && KeepClearAhead(position, FlatDirection(position, target_, heading))) {
    TurnBack();
    think_age_ = 0;
    return false;
  }
  wanted_ = WantedSpeed(target_, position, heading, sweep, dt);
  LoseTime(wanted_, dt);
  return gameObject().activeSelf();
}

void AIVehicle::Move(Vec3 position, Vec3 heading, float dt) {
  BikeControl* bike = bike_.get();
  // Turning round, it first brakes on its lane to turning-round pace: swung round at speed, even
  // the tightest circle would carry it wide of the road. A bike brakes on its own wheels, so its
  // pace is the one it rides at.
  const float pace = bike ? std::max(speed_, RiddenSpeed(heading)) : speed_;
  if (pace <= 2 * turnRoundSpeed) slowing_to_turn_ = false;
  const float wanted = slowing_to_turn_ ? std::min(wanted_, 2 * turnRoundSpeed) : wanted_;
  const float rate = wanted > speed_ ? acceleration : braking;
  speed_ += std::clamp(wanted - speed_, -rate * dt, rate * dt);
  // Turn toward the target no faster than the tightest circle allows at this speed.
  const float yaw = walker::YawOf(heading);
  float turn = walker::DeltaAngle(yaw, walker::YawOf(target_ - position, yaw));
  // A target straight behind reads as +180 and -180 by turns: keep turning the way it began.
  if (std::abs(turn) > 175 && last_turn_ != 0) turn = std::copysign(std::abs(turn), last_turn_);
  last_turn_ = turn;
  // So it does for a target behind it, wherever that came from.
  const bool slowing_to_turn =
      slowing_to_turn_ || (std::abs(turn) > 90 && pace > 2 * turnRoundSpeed);
  // A bike turns and keeps its speed on its own wheels.
  if (bike) {
    bike->Steer(speed_, slowing_to_turn ? 0 : turn);
    return;
  }
  const float max_turn =
      slowing_to_turn ? 0 : glm::degrees(std::max(speed_ / kMinTurnRadius, kMaxTurnRate) * dt);
  const float new_yaw = yaw + std::clamp(turn, -max_turn, max_turn);
  const Quat rotation = EulerToQuat({0, new_yaw, 0});
  Vec3 moved = position + rotation * kVecForward * speed_ * dt;
  moved.y = GroundHeight(moved) + rideHeight;
  transform().SetPositionAndRotation(moved, rotation);
}

float AIVehicle::RiddenSpeed(Vec3 heading) const {
  const auto* body = gameObject().GetComponent<Rigidbody>();
  return body ? glm::dot(body->velocity(), heading) : speed_;
}

ARK_REGISTER_COMPONENT(AIVehicle, {
  t.Enum("vehicleStatus", &AIVehicle::vehicleStatus,
         {"EmptyOff", "EmptyOn", "AI", "Player", "ChasePlayer"});
  t.Enum("wayMove", &AIVehicle::wayMove, {"", "Center", "Right", "Left"});
  t.Field("myStatue", &AIVehicle::myStatue);
  t.Field("currentNode", &AIVehicle::currentNode);
  t.Field("nextNode", &AIVehicle::nextNode);
  t.Field("cruiseSpeed", &AIVehicle::cruiseSpeed);
  t.Field("bendSpeed", &AIVehicle::bendSpeed);
  t.Field("turnRoundSpeed", &AIVehicle::turnRoundSpeed);
  t.Field("acceleration", &AIVehicle::acceleration);
  t.Field("braking", &AIVehicle::braking);
  t.Field("reachDistance", &AIVehicle::reachDistance);
  t.Field("lookAhead", &AIVehicle::lookAhead);
  t.Field("stopGap", &AIVehicle::stopGap);
  t.Field("bodyLength", &AIVehicle::bodyLength);
  t.Field("rideHeight", &AIVehicle::rideHeight);
  t.Field("hitRecovery", &AIVehicle::hitRecovery);
  t.Field("hitSpeed", &AIVehicle::hitSpeed);
  t.Field("patience", &AIVehicle::patience);
  t.Field("playerPatience", &AIVehicle::playerPatience);
})

}  // namespace ark
