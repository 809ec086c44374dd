#pragma once
// The waypoint traffic kit: a road graph of Node points, the traffic manager AIContoller, the
// per-vehicle driver AIVehicle, the junction controller WaysControl and the motorbike's
// physics BikeControl.
//
// Road graph: each Node sits on an object with a collider on the "RoadNode" layer and links to
// its neighbours through `previousNode` and `nextNode`. A vehicle works its way along `nextNode`
// links when its `wayMove` is Right and along `previousNode` links when it is Left, keeping the
// lateral offset from the centre line it was placed at (its lane), scaled by each point's
// `widthDistance`. A link that is missing or points back at its own node ends the road there: the
// vehicle stops at that point instead of leaving the graph. At a point with `branches` (a
// crossing) the vehicle picks at random where it goes on: along its road or onto a crossing road
// either way, keeping to the right-hand lane of a two-way road it turns onto.
//
// Driving: a traffic vehicle is a kinematic body moved along its lane in fixed steps; a motorbike
// is a dynamic body that its BikeControl rides the same way. It cruises at `cruiseSpeed`, slows
// for bends ahead, brakes for anything in its lane ahead (a vehicle, an animal, the player, found
// by rays; a pedestrian, where the crowd walks it) and waits at a WaysControl junction until the
// junction lets it through.
// Struck by a moving body it stops where it is and waits for the road to clear.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/operation_binding.h"

namespace ark {

class Animator;
class BikeControl;
class Rigidbody;

enum class VehicleStatus : std::int32_t {
  EmptyOff = 0,
  EmptyOn = 1,
  AI = 2,
  Player = 3,
  ChasePlayer = 4
};

/// Lane direction of a traffic vehicle; there is no value 0.
enum class WayMove : std::int32_t { Center = 1, Right = 2, Left = 3 };

/// One point of the road graph.
class Node : public Component {
 public:
  Handle<GameObject> previousNode;
  Handle<GameObject> nextNode;
  float widthDistance = 3;  ///< lateral lane offset at this point [Units: m] [Limit: >= 0]
  std::string mode;         ///< "TwoWay" marks a two-way road
  /// At a crossing: the other roads' points here, where traffic may turn off either way.
  std::vector<Handle<GameObject>> branches;

  /// The neighbour in the direction of travel, or nullptr where the road ends there (no link,
  /// a link to this same node, or a linked object without a Node).
  Node* Following(WayMove way) const;
};

/// The traffic manager: one per scene, reachable through `manager`.
class AIContoller : public Component {
 public:
  static AIContoller* manager;

  int maxVehicles = 8;
  int maxHumans = 8;
  int maxChaseVehicles = 8;
  std::vector<std::string> vehicles;       ///< traffic vehicle templates (content/templates)
  std::vector<std::string> chaseVehicles;  ///< chase vehicle templates
  std::vector<std::string> humans;         ///< pedestrian templates
  int currentVehicles = 0;
  int currentCahseVehicles = 0;
  int currentHumans = 0;
  /// What the player steers; despawning measures the distance to it.
  Handle<GameObject> player;
  /// Objects kept at the player's position each frame (the spawner rides along with it).
  std::vector<Handle<GameObject>> followers;
  /// Places traffic keeps clear of while they are active (parking spots, loading bays): no
  /// vehicle drives into a keep-clear object's collider bounds. Where they stand is read when
  /// something in the world is switched on or off: they are fixed places.
  std::vector<Handle<GameObject>> keepClear;

  void SetPlayer(GameObject* new_player) { player = new_player; }
  /// Where the keep-clear places switched on stand, as of this frame.
  const std::vector<Vec3>& ActiveKeepClear();

  /// Something traffic brakes for: where it stands and how far it may reach round that point.
  struct Mover {
    Vec3 position;
    float reach;
    const GameObject* object;  ///< nullptr for a pedestrian
  };
  /// The traffic vehicles, the player's vehicles and animals, what the player steers and the
  /// pedestrians, as of this frame. Drivers look along their lane only when one is near it.
  const std::vector<Mover>& Movers();

  void Awake() override;
  /// Each world has its own traffic: the manager of the world switched on is the one in charge.
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  std::vector<Vec3> keep_clear_now_;
  // When taken: the world's componentsVersion() and the length of `keepClear` (~0: never).
  std::uint64_t keep_clear_version_ = ~std::uint64_t{0};
  std::size_t keep_clear_places_ = 0;
  /// The objects tagged as the player's, as of the world's componentsVersion().
  void TakeTaggedMovers();
  struct TaggedMover {
    Handle<GameObject> object;
    float reach;
  };
  std::vector<TaggedMover> tagged_movers_;
  std::uint64_t tagged_version_ = ~std::uint64_t{0};  // when taken (~0: never)
  std::vector<Mover> movers_;
  long long movers_frame_ = -1;
};

/// A junction: lets one traffic vehicle at a time cross the core of the circle of `radius`
/// round it. Vehicles ask as they come into the circle and wait there until they are let in.
class WaysControl : public Component {
 public:
  float radius = 12;     ///< where vehicles ask and wait [Units: m] [Limit: > 0]
  float coreRadius = 6;  ///< the crossing itself [Units: m] [Limit: > 0]
  float maxHold = 5;     ///< a vehicle let in but not through by then loses its turn [Units: s]

  /// True when `vehicle` may cross: nobody has the turn, or `vehicle` has it. The vehicle let
  /// in keeps the turn until it has crossed the core and left the circle.
  bool RequestPass(const GameObject& vehicle);
  /// True when `point` lies inside the junction's circle (height ignored).
  bool Covers(Vec3 point) const;

  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;

  /// The enabled junctions of the world `of` lives in.
  static const std::vector<WaysControl*>& In(const World& of);

 private:
  Vec3 at_{0, 0, 0};  // where it stands
  Handle<GameObject> holder_;
  double held_since_ = 0;
  bool crossed_core_ = false;
};

/// The driver of one traffic vehicle; sits on the vehicle's root with its Rigidbody and
/// colliders.
class AIVehicle : public Component {
 public:
  VehicleStatus vehicleStatus = VehicleStatus::AI;
  WayMove wayMove = WayMove::Right;
  std::string myStatue = "PreviousPoint";
  Handle<GameObject> currentNode;  ///< the point being driven to
  Handle<GameObject> nextNode;     ///< the one after it

  float cruiseSpeed = 9;        ///< [Units: m/s] [Limit: > 0]
  float bendSpeed = 4;          ///< through a right-angle bend [Units: m/s]
  float turnRoundSpeed = 1.5f;  ///< turning round where the road ends [Units: m/s]
  float acceleration = 3;       ///< [Units: m/s²]
  float braking = 9;            ///< [Units: m/s²]
  float reachDistance = 3;      ///< a point counts as reached this close [Units: m]
  float lookAhead = 14;         ///< how far ahead it watches its lane [Units: m]
  float stopGap = 4;            ///< what it stops short of [Units: m]
  float bodyLength = 4.5f;      ///< front to back [Units: m]
  float rideHeight = 0.5f;      ///< of its origin above the road [Units: m]
  float hitRecovery = 4;        ///< after being struck, how long it stands [Units: s]
  float hitSpeed = 2;           ///< a body at least this fast striking it counts [Units: m/s]
  /// Held up this long, it turns round. [Units: s]
  float patience = 6;
  /// Held up by the player this long, it leaves the road (back to the pool): it never stands in
  /// the player's way long enough to hold a drive up. [Units: s]
  float playerPatience = 2;

  float speed() const { return speed_; }
  bool isHit() const { return hit_timer_ > 0; }
  /// Lateral offset of its lane from the centre line, right of the direction of travel [m].
  float laneOffset() const { return lane_offset_; }

  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;

  /// The traffic vehicles switched on in the world `of` lives in.
  static const std::vector<AIVehicle*>& In(const World& of);

 private:
  void Drive(float dt);
  /// Looks at its way: the target and the speed it wants until the next look, `dt` from now.
  /// False when it does not drive on this step (it took its next point, turned back or left).
  bool Think(const Node& node, Vec3 position, Vec3 heading, float dt);
  void Move(Vec3 position, Vec3 heading, float dt);
  /// How fast its body goes along `heading` [m/s].
  float RiddenSpeed(Vec3 heading) const;
  void TakeLane();
  bool Advance();
  void ChooseExit(const Node& node);
  void TurnRound();
  void TurnBack();
  bool KeepClearAhead(Vec3 position, Vec3 travel) const;
  /// How far ahead the nearest of the manager's movers near its lane may reach back to [m]:
  /// those with bodies (the rays find where they are) and the pedestrians.
  struct InLane {
    float body;
    float walker;
  };
  InLane NearestInLane(Vec3 front, Vec3 heading) const;
  Vec3 Target(const Node& node, Vec3 travel) const;
  const Node* After(const Node& node) const;
  float CornerSpeed(float turn) const;
  float WantedSpeed(Vec3 target, Vec3 position, Vec3 heading, bool sweep, float dt);
  float ClearRoadAhead(Vec3 position, Vec3 heading, bool sweep, float dt);
  void LoseTime(float wanted, float dt);
  bool StruckByMovingBody();
  void OnStruck();
  float GroundHeight(Vec3 position);

  float speed_ = 0;
  float lane_fraction_ = 0;
  float lane_offset_ = 0;
  float hit_timer_ = 0;
  Handle<GameObject> came_from_;  // the point reached before `currentNode`
  std::uint32_t blocking_ = 0;    // layers it brakes for
  std::uint32_t ground_ = 0;      // layers it drives on
  std::uint32_t strikers_ = 0;    // layers of what may strike it
  float ground_y_ = 0;            // the road's height at the last look
  int ground_age_ = 0;            // steps until the next look
  float last_turn_ = 0;           // the last step's turn toward the target [degrees]
  float clear_ahead_ = 0;         // free road ahead at the last sweep [m]
  int clear_age_ = 0;             // looks until the next sweep
  int think_age_ = 0;             // steps until the next look at its way
  Vec3 target_{0, 0, 0};          // where it steers for, as of the last look
  float wanted_ = 0;              // the speed it wants, as of the last look [m/s]
  float held_up_ = 0;             // how long it has stood waiting [s]
  bool blocked_by_player_ = false;
  bool lane_taken_ = false;
  bool chase_leg_ = false;        // a chaser has reached its spawn node and heads for `nextNode`
  bool turning_ = false;          // `nextNode` is the crossing road's point it turns onto
  bool slowing_to_turn_ = false;  // its way reversed, it brakes on its lane before it turns
  Handle<BikeControl> bike_;      // a motorbike's own wheels, as of switching on
  WayMove turn_way_ = WayMove::Right;  // and the way it drives that road
  bool struck_last_step_ = false;
  bool knocked_ = false;  // struck, a plain body until it stands again
  float shoved_ = 0;      // time pushed along since it was knocked [s]
};

/// A pedestrian: walks from one random point of its navigation area to the next, steered round
/// other pedestrians by the world's crowd, and sets "InputMagnitude" on its animators (the walk
/// cycle) to its pace. Spawned off its area, it first walks to the nearest part of it. It has no
/// body or collider: traffic brakes for it where the crowd says it walks.
class Pedestrian : public Component {
 public:
  std::string area = "Sidewalk";
  float walkSpeed = 1.3f;   ///< [Units: m/s] [Limit: > 0]
  float wanderRadius = 40;  ///< how far the next point may lie [Units: m]
  float areaSearch = 60;    ///< how far it looks for its area [Units: m]

  /// Horizontal speed of the last step [Units: m/s].
  float speed() const { return speed_; }
  bool walking() const { return agent_ >= 0; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  struct Limb {
    Handle<Animator> animator;
    int pace = -1;  // the id of its "InputMagnitude"
  };
  void Join();
  void Steer();
  void Animate();

  std::vector<Limb> limbs_;  // the animators of its walk cycle
  int agent_ = -1;
  unsigned generation_ = 0;
  unsigned steps_ = 0;  // the crowd's step its velocity was read at
  float speed_ = 0;
  float resting_ = 0;  // waits this long before the next walk [s]
};

/// A traffic motorbike on two wheels: a dynamic body carried by a spring at each wheel, driven
/// along its lane by its AIVehicle, which hands it the speed and turn it wants each fixed step.
/// The front wheel steers, both tyres grip sideways, and a balance controller leans the bike
/// into each turn as far as the turn needs. Struck, or fallen over, it reports `crashed` once
/// and lets go: from then on it falls and slides as it lies, and `clearAfterCrash` later it
/// leaves the road (switched off, back to the traffic pool) rather than lie there for good.
class BikeControl : public Component {
 public:
  float wheelBase = 1.24f;     ///< front to rear wheel [Units: m] [Limit: > 0]
  float maxSteer = 45;         ///< [Units: degrees]
  float maxLean = 35;          ///< [Units: degrees]
  float grip = 1.1f;           ///< sideways friction of the tyres on the road
  float rideHeight = 0.5f;     ///< of the root above the road on its springs [Units: m]
  OperationBinding crashed;    ///< a hard hit, once; the scene binds the rider's throw to it
  float clearAfterCrash = 10;  ///< [Units: s]

  /// Roll, positive to the left [Units: degrees].
  float lean() const;
  bool isCrashed() const { return crashed_; }

  void OnEnable() override;
  void FixedUpdate() override;
  /// Called by the bike's AIVehicle each fixed step it drives: the speed it wants [m/s] and how
  /// far it has to turn to face its target [degrees, positive to the right].
  void Steer(float speed, float turn);
  /// Called by the bike's AIVehicle when it is struck.
  void Crash();

 private:
  struct Frame;
  float Spring(Rigidbody& body, const Frame& frame, float along, float steer);
  float LeanLedTurn(const Rigidbody& body, const Frame& frame) const;
  void EaseLean(float wanted, float dt);
  void Balance(Rigidbody& body, const Frame& frame);
  void FindRoad(Frame& frame);

  float wanted_speed_ = 0;
  float wanted_turn_ = 0;
  float lean_ = 0;        // the lean the rider is easing into [rad, positive to the left]
  float lean_rate_ = 0;   // [rad/s]
  bool steered_ = false;  // Steer was called since the last fixed step
  bool crashed_ = false;
  float since_crash_ = 0;     // [s]
  std::uint32_t ground_ = 0;  // layers its wheels run on
  // The road under it at the last look: a point of its plane and the plane's normal.
  bool on_road_ = false;
  Vec3 road_point_{0, 0, 0};
  Vec3 road_normal_{0, 1, 0};
  int road_age_ = 0;  // steps until the next look
};

}  // namespace ark
