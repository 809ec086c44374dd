// The walking character: horizontal moves with collide-and-slide, then ground snapping or
// falling, all on a kinematic capsule placed by code each fixed step.

#include <algorithm>
#include <array>
#include <cmath>

#include "kits/walker_math.h"
#include "kits/walker_queries.h"
#include "platform/animation.h"
#include "platform/game_object.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/transform.h"
#include "platform/walker.h"

namespace ark {
namespace {

constexpr float kSkin = 0.02f;        // gap kept to walls and left by casts [Units: m]
constexpr int kSlideIterations = 3;   // a corner takes two slides; one more for safety
constexpr float kMinFacing = 0.2f;    // walls met flatter than this count as met at this slant
constexpr float kMinSideways = 0.5f;  // flat part of a way out that is stepped along
constexpr float kMaxPush = 0.2f;      // the most a step back out of an overlap moves [Units: m]
constexpr const char* kMagnitudeParameter = "InputMagnitude";

bool Steep(Vec3 normal, float max_slope_degrees) {
  return normal.y < std::cos(glm::radians(std::clamp(max_slope_degrees, 0.0f, 89.0f)));
}

}  // namespace

void WalkerController::Move(Vec3 direction, bool run) {
  Vec3 flat = walker::Flat(direction);
  if (!IsFinite(flat)) flat = Vec3(0);
  const float length = glm::length(flat);
  direction_ = length > 1 ? flat / length : flat;
  run_ = run;
}

void WalkerController::Stop() {
  direction_ = Vec3(0);
  speed_ = 0;
  PublishMagnitude();
}

float WalkerController::inputMagnitude() const {
  return runSpeed > 0 ? Clamp01(speed_ / runSpeed) : 0;
}

void WalkerController::OnEnable() {
  EnsureBody();
  vertical_speed_ = 0;
}

void WalkerController::OnDisable() {
  Stop();
  vertical_speed_ = 0;
}

void WalkerController::EnsureBody() {
  if (!gameObject().GetComponent<CapsuleCollider>()) {
    auto& capsule = gameObject().AddComponent<CapsuleCollider>();
    capsule.radius = capsuleRadius;
    capsule.height = capsuleHeight;
    capsule.center = {0, capsuleHeight / 2, 0};
  }
  Rigidbody* body = gameObject().GetComponent<Rigidbody>();
  if (!body) body = &gameObject().AddComponent<Rigidbody>();
  body->useGravity = false;
  body->freezeRotation = true;
  if (!body->isKinematic) body->SetKinematic(true);
}

WalkerController::Capsule WalkerController::WorldCapsule() const {
  const auto* collider = gameObject().GetComponent<CapsuleCollider>();
  const Vec3 scale = glm::abs(transform().lossyScale());
  const float radius = (collider ? collider->radius : capsuleRadius) * std::max(scale.x, scale.z);
  const float height =
      std::max((collider ? collider->height : capsuleHeight) * scale.y, 2 * radius);
  const Vec3 center = transform().TransformPoint(collider ? collider->center : Vec3(0));
  return {center - kVecUp * (height / 2), radius, height};
}

void WalkerController::FixedUpdate() {
  const float dt = time().fixedDeltaTime();
  const float wanted = glm::length(direction_) * std::max(run_ ? runSpeed : walkSpeed, 0.0f);
  if (glm::length(direction_) > 1e-4f) heading_ = glm::normalize(direction_);
  const float change = std::max(acceleration, 0.0f) * dt;
  speed_ = std::clamp(wanted, speed_ - change, speed_ + change);
  Turn(dt);

  const Capsule start = WorldCapsule();
  Capsule moved = start;
  moved.feet = Slide(start, heading_ * speed_ * dt);
  moved.feet = Settle(moved, dt);
  transform().SetPosition(transform().position() + (moved.feet - start.feet));
  PublishMagnitude();
}

void WalkerController::Turn(float dt) {
  if (glm::length(direction_) <= 1e-4f) return;
  const float yaw = walker::YawOf(transform().forward());
  const float delta = walker::DeltaAngle(yaw, walker::YawOf(direction_, yaw));
  const float step = std::max(turnSpeed, 0.0f) * dt;
  transform().SetRotation(EulerToQuat({0, yaw + std::clamp(delta, -step, step), 0}));
}

Vec3 WalkerController::Slide(const Capsule& capsule, Vec3 motion) const {
  Capsule at = capsule;
  for (int i = 0; i < kSlideIterations && glm::length(motion) > 1e-6f; ++i) {
    const float length = glm::length(motion);
    const Vec3 direction = motion / length;
    // The axis ray meets a wall further away than the capsule's side does when it comes in
    // at a slant; keep the side, not the axis, a skin away.
    const float clearance = capsule.radius + kSkin;
    RaycastHit wall;
    Vec3 normal{0, 0, 0};
    float free = length;
    if (NearestWall(at, direction, length + clearance / kMinFacing, wall)) {
      normal = glm::normalize(walker::Flat(wall.normal));
      const float facing = std::max(-glm::dot(direction, normal), kMinFacing);
      free = std::clamp(wall.distance - clearance / facing, 0.0f, length);
    }
    if (free >= length) {
      at.feet += motion;
      break;
    }
    at.feet += direction * free;
    motion = direction * (length - free);
    motion -= normal * glm::dot(motion, normal);
  }
  // Rays see lines only: a post or a corner between them shows up as a new overlap instead.
  // The capsule steps back out of it sideways, and so slides round a corner; what it still
  // overlaps after that stops the move.
  const std::vector<Collider*> before = Overlaps(capsule);
  const std::vector<Collider*> met = NewOverlaps(at, before);
  if (met.empty()) return at.feet;
  at.feet += PushOut(at, met);
  return NewOverlaps(at, before).empty() ? at.feet : capsule.feet;
}

std::vector<Collider*> WalkerController::NewOverlaps(const Capsule& capsule,
                                                     const std::vector<Collider*>& before) const {
  std::vector<Collider*> found = Overlaps(capsule);
  std::erase_if(found, [&](const Collider* c) {
    return std::find(before.begin(), before.end(), c) != before.end();
  });
  return found;
}

Vec3 WalkerController::PushOut(const Capsule& capsule, const std::vector<Collider*>& met) const {
  Physics& physics = Physics::Get(world());
  Vec3 push{0, 0, 0};
  for (Collider* now : met) {
    float deepest = 0;
    Vec3 way{0, 0, 0};
    for (const Vec3 center : SphereCenters(capsule)) {
      Vec3 out;
      float depth = 0;
      if (!physics.SpherePenetration(center, capsule.radius, *now, out, depth)) continue;
      // Only a way out that leads mostly sideways is walked; one straight up or down is not.
      const Vec3 flat = walker::Flat(out);
      if (glm::length(flat) < kMinSideways) continue;
      const float sideways = depth / glm::length(flat);
      if (sideways > deepest) {
        deepest = sideways;
        way = glm::normalize(flat);
      }
    }
    if (deepest > 0) push += way * std::min(deepest + kSkin, kMaxPush);
  }
  return push;
}

bool WalkerController::NearestWall(const Capsule& capsule, Vec3 direction, float reach,
                                   RaycastHit& hit) const {
  Physics& physics = Physics::Get(world());
  // The highest ray, just under the top, sees an overhang (a truck bed's edge) that the
  // capsule's top would run into: met, it is slid along like any wall.
  const float heights[] = {std::min(stepOffset + kSkin, capsule.height - capsule.radius),
                           capsule.height / 2, capsule.height - capsule.radius,
                           capsule.height - kSkin};
  bool found = false;
  for (float h : heights) {
    RaycastHit probe;
    if (!walker::CastPast(physics, transform(), capsule.feet + kVecUp * h, direction, reach, probe))
      continue;
    if (!Steep(probe.normal, maxSlope) || glm::length(walker::Flat(probe.normal)) < 1e-4f) continue;
    if (!found || probe.distance < hit.distance) hit = probe;
    found = true;
  }
  return found;
}

std::array<Vec3, 2> WalkerController::SphereCenters(const Capsule& capsule) const {
  // The lower sphere rides a step's height up, so walkable ground below never counts.
  const float top = capsule.height - capsule.radius;
  const float low = std::min(stepOffset + capsule.radius, top);
  return {capsule.feet + kVecUp * low, capsule.feet + kVecUp * top};
}

std::vector<Collider*> WalkerController::Overlaps(const Capsule& capsule) const {
  Physics& physics = Physics::Get(world());
  std::vector<Collider*> found;
  for (const Vec3 center : SphereCenters(capsule))
    for (Collider* c : walker::OverlapPast(physics, transform(), center, capsule.radius))
      if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
  return found;
}

Vec3 WalkerController::Settle(const Capsule& capsule, float dt) {
  Physics& physics = Physics::Get(world());
  if (!grounded_) vertical_speed_ += physics.gravity().y * dt;
  // Grounded, it follows the ground down slopes and steps; airborne, it looks as far as it
  // falls this step, so it lands instead of passing through.
  const float drop = grounded_ ? stepOffset : std::max(-vertical_speed_ * dt, 0.0f);
  const Vec3 origin = capsule.feet + kVecUp * capsule.radius;
  RaycastHit ground;
  Vec3 feet = capsule.feet;
  if (vertical_speed_ <= 0 && walker::CastPast(physics, transform(), origin, -kVecUp,
                                               capsule.radius + drop + kSkin, ground)) {
    feet.y = ground.point.y;
    grounded_ = true;
    vertical_speed_ = 0;
    return feet;
  }
  grounded_ = false;
  feet.y += vertical_speed_ * dt;
  return feet;
}

void WalkerController::PublishMagnitude() {
  Animator* animator = gameObject().GetComponentInChildren<Animator>(true);
  if (animator && animator->HasParameter(kMagnitudeParameter))
    animator->SetFloat(kMagnitudeParameter, inputMagnitude());
}

ARK_REGISTER_COMPONENT(WalkerController, {
  t.Field("walkSpeed", &WalkerController::walkSpeed);
  t.Field("runSpeed", &WalkerController::runSpeed);
  t.Field("acceleration", &WalkerController::acceleration);
  t.Field("turnSpeed", &WalkerController::turnSpeed);
  t.Field("maxSlope", &WalkerController::maxSlope);
  t.Field("stepOffset", &WalkerController::stepOffset);
  t.Field("capsuleRadius", &WalkerController::capsuleRadius);
  t.Field("capsuleHeight", &WalkerController::capsuleHeight);
  t.Op("Stop", &WalkerController::Stop);
})

}  // namespace ark
