// The traffic motorbike on Bullet: two sprung wheels, a steered front tyre and a balance
// controller that leans it into its turns.

#include <algorithm>
#include <cmath>

#include "engine/physics/physics_convert.h"
#include "engine/physics/physics_world.h"
#include "kits/walker_math.h"
#include "platform/game_object.h"
#include "platform/layers.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/traffic.h"
#include "platform/transform.h"

namespace ark {
namespace {

constexpr float kGravity = 9.81f;      // [m/s²]
constexpr float kSpringRate = 120;     // per kg of bike: its springs bounce at about 1.7 Hz [1/s²]
constexpr float kSpringDamping = 13;   // per kg of bike [1/s]
constexpr float kWheelReach = 0.3f;    // how far a wheel drops below its rest before it lifts [m]
constexpr int kRoadProbeSteps = 4;     // fixed steps between two looks at the road
constexpr float kRoadMargin = 0.5f;    // the look reaches this far below the wheels' reach [m]
constexpr float kSlipResponse = 0.5f;  // share of the sideways slip the tyres take out per step
constexpr float kSpeedResponse = 2;    // how hard it closes on the speed it wants [1/s]
constexpr float kPull = 4;             // its strongest pull [m/s²]
constexpr float kBrake = 9;            // its hardest braking [m/s²]
constexpr float kTurnResponse = 2.5f;  // turn rate per angle still to turn [1/s]
constexpr float kMinTurnRadius = 5;    // tightest circle at speed [m]
constexpr float kSlowTurnRate = 2.0f;  // turn rate it may ask for when nearly standing [rad/s]
// The rider eases into the lean a turn needs as a critically damped swing of this angular
// frequency: it settles on that lean without passing it. [rad/s]
constexpr float kLeanEase = 8;
// Share of the turn that follows its lean, at riding speed; the rest is steered as the driver
// asks, which keeps it on its line.
constexpr float kLeanLedTurn = 0.4f;
// The lean-led turn swings the roll onto the lean the rider eases into as a critically damped
// swing of this angular frequency. [rad/s]
constexpr float kRollFrequency = 4;
constexpr float kRideSpeed = 3;       // from this speed on it is ridden as a bike [m/s]
constexpr float kLeanStiffness = 16;  // balance torque per radian off, per kg [N m/(rad kg)]
constexpr float kLeanDamping = 1.8f;  // per radian per second, per kg [N m s/(rad kg)]
constexpr float kFallenOver = 70;     // leaning further, it has fallen [degrees]

Vec3 RightOf(Vec3 heading) {
  return {heading.z, 0, -heading.x};
}

// Where the bike points, level; straight up or down it counts as +Z.
Vec3 HeadingOf(const Transform& transform) {
  const Vec3 flat = walker::Flat(transform.forward());
  const float length = glm::length(flat);
  return length > 1e-4f ? flat / length : Vec3(0, 0, 1);
}

}  // namespace

// Where the bike stands this step: its flat heading and the axes of its lean.
struct BikeControl::Frame {
  Vec3 heading;
  Vec3 right;
  Vec3 up;
  float speed;  // along the heading [m/s]
  float rest;   // spring length at rest: it sags to the ride height under the bike's weight [m]
  // The road under it, taken as flat across the wheelbase: one ray serves both wheels.
  bool on_ground;
  Vec3 ground;
  Vec3 normal;
};

float BikeControl::lean() const {
  const float sideways = glm::dot(transform().up(), RightOf(HeadingOf(transform())));
  return -glm::degrees(std::asin(std::clamp(sideways, -1.0f, 1.0f)));
}

void BikeControl::OnEnable() {
  ground_ = Layers::GetMask({"Ground", "Road"});
  crashed_ = false;
  since_crash_ = 0;
  steered_ = false;
  road_age_ = 0;
  wanted_speed_ = 0;
  lean_ = 0;
  lean_rate_ = 0;
}

void BikeControl::FindRoad(Frame& frame) {
  // Between two looks the road keeps the plane of the last: rays cost more than the rest of the
  // bike's step together.
  if (road_age_-- <= 0) {
    road_age_ = kRoadProbeSteps - 1;
    RaycastHit hit;
    on_road_ =
        Physics::Get(world()).Raycast(transform().position(), -frame.up, hit,
                                      frame.rest + kWheelReach + kRoadMargin, ground_, false);
    road_point_ = hit.point;
    road_normal_ = hit.normal;
  }
  frame.on_ground = on_road_;
  frame.ground = road_point_;
  frame.normal = road_normal_;
}

void BikeControl::Steer(float speed, float turn) {
  wanted_speed_ = speed;
  wanted_turn_ = turn;
  steered_ = true;
}

void BikeControl::FixedUpdate() {
  if (crashed_) {
    since_crash_ += time().fixedDeltaTime();
    if (since_crash_ >= clearAfterCrash) gameObject().SetActive(false);
    return;
  }
  Rigidbody* body = gameObject().GetComponent<Rigidbody>();
  if (!body || body->isKinematic) return;
  if (std::abs(lean()) > kFallenOver) {
    Crash();
    return;
  }
  Frame frame;
  frame.heading = HeadingOf(transform());
  frame.right = RightOf(frame.heading);
  frame.up = transform().up();
  frame.speed = glm::dot(body->velocity(), frame.heading);
  frame.rest = rideHeight + kGravity / kSpringRate;
  FindRoad(frame);
  // Not driven this step (stopped by its driver, or the driver is off): brake to a stand.
  const float speed = steered_ ? wanted_speed_ : 0;
  const float turn = steered_ ? wanted_turn_ : 0;
  steered_ = false;
  const float most = std::max(std::abs(frame.speed) / kMinTurnRadius, kSlowTurnRate);
  const float yaw_rate = std::clamp(glm::radians(turn) * kTurnResponse, -most, most);
  // Leaning by atan(v * omega / g) into the turn, gravity and the turn balance at the tyres.
  const float lean_wanted = std::clamp(-std::atan(frame.speed * yaw_rate / kGravity),
                                       -glm::radians(maxLean), glm::radians(maxLean));
  EaseLean(lean_wanted, time().fixedDeltaTime());
  // Ridden, part of its turn is led by its lean, so that turn and lean agree and it does not
  // sway; nearly standing, it turns as asked.
  const float riding = std::clamp((frame.speed - 1) / (kRideSpeed - 1), 0.0f, 1.0f);
  const float turn_rate = Lerp(yaw_rate, LeanLedTurn(*body, frame), kLeanLedTurn * riding);
  const float steer = std::clamp(std::atan(wheelBase * turn_rate / std::max(frame.speed, 1.0f)),
                                 -glm::radians(maxSteer), glm::radians(maxSteer));
  const float rear_load = Spring(*body, frame, -wheelBase / 2, 0);
  const float front_load = Spring(*body, frame, wheelBase / 2, steer);
  // The rear wheel drives, both brake, neither beyond its grip.
  const float pull =
      std::clamp((speed - frame.speed) * kSpeedResponse, -kBrake, kPull) * body->mass;
  body->AddForce(frame.heading *
                 std::clamp(pull, -grip * (rear_load + front_load), grip * rear_load));
  Balance(*body, frame);
}

float BikeControl::Spring(Rigidbody& body, const Frame& frame, float along, float steer) {
  // The spring holds the root at its ride height; the wheel's tyre grips across its own heading.
  // Fixed to the frame, so that the springs hold its pitch as well as its height.
  const Vec3 top = transform().position() + transform().forward() * along;
  const float facing = glm::dot(frame.up, frame.normal);
  if (!frame.on_ground || facing < 0.3f) return 0;
  const float length = glm::dot(top - frame.ground, frame.normal) / facing;
  if (length > frame.rest + kWheelReach) return 0;
  const Vec3 contact = top - frame.up * length;
  const Vec3 centre = transform().position();
  const Vec3 contact_velocity =
      body.velocity() + glm::cross(body.angularVelocity(), contact - centre);
  const float half_mass = body.mass / 2;
  const float compression = frame.rest - length;
  const float load =
      std::max(0.0f, half_mass * (kSpringRate * compression -
                                  kSpringDamping * glm::dot(contact_velocity, frame.up)));
  if (load <= 0) return 0;
  body.AddForceAtPosition(frame.normal * load, contact);
  const Vec3 side = frame.right * std::cos(steer) - frame.heading * std::sin(steer);
  const float slip = glm::dot(contact_velocity, side);
  const float dt = time().fixedDeltaTime();
  // The sideways push that stops the slip, for the body as it turns about its centre of mass
  // as well as moves: taken without the turning, it overshoots and sets the bike rocking.
  const btRigidBody* bullet = BulletPhysics::Of(world()).BodyOf(body);
  const float resistance =
      bullet ? bullet->computeImpulseDenominator(ToBt(contact), ToBt(side)) : 1 / half_mass;
  const float grip_force =
      std::clamp(-slip * kSlipResponse / (resistance * dt), -grip * load, grip * load);
  body.AddForceAtPosition(side * grip_force, contact);
  return load;
}

float BikeControl::LeanLedTurn(const Rigidbody& body, const Frame& frame) const {
  // Turning at g tan(roll) / v holds the roll it has. Turning less tips it further into the
  // turn (the countersteer that starts a lean), turning more stands it up: the tyres' pull acts
  // at the road, below the centre of mass, so the roll swings about the tyres' contact.
  const float speed = std::max(frame.speed, 1.0f);
  const float roll = glm::radians(lean());
  const float roll_rate = glm::dot(body.angularVelocity(), frame.heading);
  float inertia = 0.1f;  // roll inertia per kg about the centre of mass [m²]
  float lever = frame.rest;
  if (const btRigidBody* bullet = BulletPhysics::Of(world()).BodyOf(body)) {
    inertia = 1 / (bullet->getInvInertiaDiagLocal().z() * body.mass);
    lever = glm::dot(ToVec(bullet->getCenterOfMassPosition()) - frame.ground, frame.normal);
  }
  lever = std::max(lever, 0.1f);
  // Roll acceleration per turn rate: the lever times the speed over the inertia at the tyres.
  const float swing = lever * speed / (inertia + lever * lever);
  const float w = kRollFrequency;
  const float hold = -kGravity * std::tan(roll) / speed;
  return hold - (w * w * (roll - lean_) + 2 * w * (roll_rate - lean_rate_)) / swing;
}

void BikeControl::EaseLean(float wanted, float dt) {
  const float w = kLeanEase;
  const float pull = w * w * (wanted - lean_) - 2 * w * lean_rate_;
  lean_rate_ += pull * dt;
  lean_ += lean_rate_ * dt;
}

void BikeControl::Balance(Rigidbody& body, const Frame& frame) {
  // The balance holds it on the lean the rider is easing into.
  const float roll = glm::radians(lean());
  const float roll_rate = glm::dot(body.angularVelocity(), frame.heading);
  const float torque =
      body.mass * (kLeanStiffness * (lean_ - roll) - kLeanDamping * (roll_rate - lean_rate_));
  body.AddTorque(frame.heading * torque);
}

void BikeControl::Crash() {
  if (crashed_) return;
  crashed_ = true;
  if (crashed.target) crashed.Invoke();
}

ARK_REGISTER_COMPONENT(BikeControl, {
  t.Field("wheelBase", &BikeControl::wheelBase);
  t.Field("maxSteer", &BikeControl::maxSteer);
  t.Field("maxLean", &BikeControl::maxLean);
  t.Field("grip", &BikeControl::grip);
  t.Field("rideHeight", &BikeControl::rideHeight);
  t.Field("clearAfterCrash", &BikeControl::clearAfterCrash);
  t.Field("crashed", &BikeControl::crashed);
  t.Op("Crash", &BikeControl::Crash);
})

}  // namespace ark
