/*
 * Flies a rigid body as a helicopter from four input axes. Each physics step looks for a teleport,
 * measures the height above ground and gathers input, then either applies an acceleration and a
 * spin or, with the engine off or idling on the ground, applies nothing. The altitude to hold is
 * shared state: a teleport, the idle branch and a commanded climb or descent rewrite it, and the
 * vertical control springs towards it while lift is zero. Ground sensing has to come before the
 * idle test and the descent limit, which both read its result.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "kits/heli_flight_math.h"
#include "kits/heli_input.h"
#include "kits/heli_settings.h"
#include "platform/game_object.h"
#include "platform/helicopter.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/transform.h"

namespace ark {
namespace {

constexpr float kGroundProbe = 200;      // how far down the ground is looked for [m]
constexpr float kTouchdownSpeed = 0.5f;  // descent speed at the ground [m/s]
constexpr float kFlare = 0.8f;           // allowed descent speed per metre of height [1/s]
constexpr float kTeleportJump = 1;       // larger pose jumps between steps were made by code [m]

// Distance from the object's origin down to the bottom face of its solid box collider.
float GearHeight(const HelicopterController& controller) {
  const GameObject& object = controller.gameObject();
  // The first non-trigger box decides. With size.y 2, center.y 0.25 and scale 1 its bottom lies 1
  // - 0.25 = 0.75 m below the origin.
  for (const BoxCollider* box : object.GetComponents<BoxCollider>())
    if (!box->isTrigger)
      return (box->size.y * 0.5f - box->center.y) * object.transform().lossyScale().y;
  controller.LogError(
      "has no solid BoxCollider on its object; ground contact is measured from its "
      "origin.");
  return 0;
}

bool Finite(const FlightInput& in) {
  return std::isfinite(in.lift) && std::isfinite(in.yaw) && std::isfinite(in.pitch) &&
         std::isfinite(in.roll);
}

float Axis(float value) {
  return std::clamp(value, -1.0f, 1.0f);
}

}  // namespace

// Values stay in force until the next call. The finite check precedes the clamp because std::clamp
// hands a NaN back unchanged, and it would then reach the forces.
void HelicopterController::SetInput(float lift, float yaw, float pitch, float roll) {
  const FlightInput in{lift, yaw, pitch, roll};
  if (!Finite(in)) {
    LogError("was given a non-finite input; the previous input is kept.");
    return;
  }
  code_input_ = {Axis(lift), Axis(yaw), Axis(pitch), Axis(roll)};
}

void HelicopterController::Awake() {
  // Measured once, so a later change of scale or collider does not alter the ground distance.
  gear_height_ = GearHeight(*this);
  if (!gameObject().GetComponent<Rigidbody>())
    LogError("has no Rigidbody on its object; it cannot fly.");
}

void HelicopterController::OnEnable() {
  // Comes before any flight step: the vertical control divides by the square root of
  // hoverStiffness, which must therefore be above zero.
  heli::SanitizeSettings(*this);
  // Undoes the freeze made on disabling, giving the body back the kinematic state it had before.
  if (frozen_) {
    if (auto* body = gameObject().GetComponent<Rigidbody>()) body->SetKinematic(was_kinematic_);
    frozen_ = false;
  }
  hold_altitude_ = transform().position().y;
  // Starting from the present pose keeps the first step from taking an old prediction for a
  // teleport.
  expected_position_ = transform().position();
}

void HelicopterController::OnDisable() {
  applied_ = {};
  idling_ = false;
  // Only a switched-off controller holds the body; a switched-off object takes it along anyway.
  auto* body = gameObject().GetComponent<Rigidbody>();
  // An already frozen body is left alone; saving its state again would record the forced kinematic
  // flag as the original one.
  if (enabled() || !body || frozen_) return;
  was_kinematic_ = body->isKinematic;
  body->SetKinematic(true);
  frozen_ = true;
}

void HelicopterController::FixedUpdate() {
  auto* body = gameObject().GetComponent<Rigidbody>();
  // A kinematic body is moved by others. The prediction stays as it was meanwhile, so a move of
  // more than 1 m counts as a teleport once flight resumes.
  if (!body || body->isKinematic) return;
  FollowTeleport();
  SenseGround(*body);
  applied_ = GatherInput();
  // On the ground, zero or downward lift lets the rotor idle; it takes positive lift to leave the
  // ground.
  idling_ = engineOn && grounded_ && applied_.lift <= 0;
  if (engineOn && !idling_)
    Fly(*body, applied_);
  else
    hold_altitude_ = transform().position().y;
  // The prediction includes the distance covered in one step. At 60 m/s and a 0.02 s step that is
  // 1.2 m, which would pass for a teleport if only the old position were compared.
  expected_position_ = transform().position() + body->velocity() * time().fixedDeltaTime();
}

FlightInput HelicopterController::GatherInput() const {
  return keyboardInput ? heli::Combine(heli::ReadDevices(input()), code_input_) : code_input_;
}

// Code that moved the helicopter (a level start pose) sets a new altitude to hold.
void HelicopterController::FollowTeleport() {
  const Vec3 position = transform().position();
  if (glm::length(position - expected_position_) > kTeleportJump) hold_altitude_ = position.y;
}

void HelicopterController::SenseGround(Rigidbody& body) {
  Physics& physics = Physics::Get(world());
  const Vec3 down(0, -1, 0);
  Vec3 origin = transform().position();
  // Infinity stands for no ground found within the probe: the helicopter is then not grounded and
  // its descent is not slowed.
  height_above_ground_ = std::numeric_limits<float>::infinity();
  // Colliders of the helicopter's own body (a carried cage) are looked through.
  for (int hops = 0; hops < 4; ++hops) {
    RaycastHit hit;
    if (!physics.Raycast(origin, down, hit, kGroundProbe, kAllLayers, false)) break;
    if (hit.collider->attachedRigidbody() != &body) {
      height_above_ground_ = transform().position().y - hit.point.y - gear_height_;
      break;
    }
    // Restarts 1 cm below the hit so the next ray does not meet the same surface again.
    origin = hit.point + down * 0.01f;
  }
  grounded_ = height_above_ground_ <= groundClearance;
}

void HelicopterController::Fly(Rigidbody& body, const FlightInput& in) {
  const Vec3 velocity = body.velocity();
  const float heading = glm::radians(heli::HeadingDegrees(transform().rotation()));
  // Level axes of the heading, free of tilt: at 90 degrees forward is +X and right is -Z.
  const Vec3 forward_flat(std::sin(heading), 0, std::cos(heading));
  const Vec3 right_flat(std::cos(heading), 0, -std::sin(heading));
  // Full pitch and roll together would ask for 1.41 times maxSpeed; the clamp keeps the diagonal
  // no faster than straight flight.
  const Vec3 wanted =
      heli::ClampLength((forward_flat * in.pitch + right_flat * in.roll) * maxSpeed, maxSpeed);
  const Vec3 horizontal = heli::ClampLength(
      (wanted - Vec3(velocity.x, 0, velocity.z)) * speedResponse, maxAcceleration);

  const Vec3 gravity = body.useGravity ? Physics::Get(world()).gravity() : Vec3(0);
  // The rotor pulls, it cannot push: at most it lets gravity act alone.
  const float lowest = body.useGravity ? std::max(-maxAcceleration, gravity.y) : -maxAcceleration;
  const float vertical =
      std::clamp(VerticalAcceleration(velocity, in.lift), lowest, maxAcceleration);
  // Subtracting gravity cancels the pull the physics adds, so the requested acceleration is the
  // net one. When vertical equals gravity.y, the rotor's vertical push is zero.
  body.AddForce(horizontal + Vec3(0, vertical, 0) - gravity, ForceMode::Acceleration);
  Steer(body, in);
}

float HelicopterController::VerticalAcceleration(Vec3 velocity, float lift) {
  const float height = transform().position().y;
  const float omega = std::sqrt(hoverStiffness);
  // A critically damped spring: damping of twice the root of the stiffness settles on the held
  // altitude without oscillating.
  if (lift == 0) return hoverStiffness * (hold_altitude_ - height) - 2 * omega * velocity.y;
  float wanted = lift * (lift > 0 ? maxClimbSpeed : maxDescentSpeed);
  // Caps the descent near the ground: 5 m up it allows 0.5 + 0.8 * 5 = 4.5 m/s, at touchdown 0.5
  // m/s.
  wanted = std::max(wanted, -(kTouchdownSpeed + kFlare * height_above_ground_));
  // Where the hold would bring the current climb to rest without overshoot.
  hold_altitude_ = height + velocity.y / omega;
  return (wanted - velocity.y) * omega;
}

void HelicopterController::Steer(Rigidbody& body, const FlightInput& in) {
  // Clamped at use as well, so a value changed during flight still stays within the limit.
  const float tilt = std::clamp(maxTilt, 0.0f, heli::kMaxTiltLimit);
  const float heading = heli::HeadingDegrees(transform().rotation());
  // The target keeps the current heading, so levelling and tilting do not work against the yaw
  // command added below.
  const Quat target = EulerToQuat({in.pitch * tilt, heading, -in.roll * tilt});
  // Turns the remaining angle into a rate: 0.2 rad off with a tiltResponse of 3 gives 0.6 rad/s,
  // fading as the target nears.
  Vec3 spin = heli::RotationBetween(transform().rotation(), target) * tiltResponse;
  spin.y += glm::radians(in.yaw * maxYawRate);
  // Replaces the body's spin outright, including what a collision gave it.
  body.SetAngularVelocity(spin);
}

ARK_REGISTER_COMPONENT(HelicopterController, {
  t.Field("engineOn", &HelicopterController::engineOn);
  t.Field("keyboardInput", &HelicopterController::keyboardInput);
  t.Field("maxClimbSpeed", &HelicopterController::maxClimbSpeed);
  t.Field("maxDescentSpeed", &HelicopterController::maxDescentSpeed);
  t.Field("maxSpeed", &HelicopterController::maxSpeed);
  t.Field("maxYawRate", &HelicopterController::maxYawRate);
  t.Field("maxTilt", &HelicopterController::maxTilt);
  t.Field("maxAcceleration", &HelicopterController::maxAcceleration);
  t.Field("hoverStiffness", &HelicopterController::hoverStiffness);
  t.Field("speedResponse", &HelicopterController::speedResponse);
  t.Field("tiltResponse", &HelicopterController::tiltResponse);
  t.Field("groundClearance", &HelicopterController::groundClearance);
  t.Op("StartEngine", &HelicopterController::StartEngine);
  t.Op("StopEngine", &HelicopterController::StopEngine);
})

}  // namespace ark
