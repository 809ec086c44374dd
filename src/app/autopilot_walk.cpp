#include "app/autopilot_walk.h"

#include <algorithm>

#include "kits/walker_math.h"
#include "platform/game_object.h"
#include "platform/layers.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/transform.h"
#include "platform/walker.h"

namespace ark {
namespace {

constexpr float kArrived = 0.05f;  // [Units: m]
constexpr float kRunBeyond = 4;    // [Units: m]
// Probes at knee and shoulder height: rails and vehicle bodies may clear one of them.
constexpr float kProbeHeights[] = {0.3f, 0.75f, 1.2f};
// The probe rays' spread either side, wider than an animal's capsule. [Units: m]
constexpr float kHalfWidth = 0.6f;
constexpr int kTurns = 8;
constexpr float kTouchAhead = 0.6f;  // [Units: m]
constexpr float kTouchHeight = 0.8f;
constexpr float kTouchRadius = 0.45f;

// Solid things on the layers an animal can bump into; the ground and roads are not in the way.
LayerMask Obstacles() {
  return kAllLayers & ~Layers::GetMask({"Ground", "Road", "UI", "Trigger"});
}

// Something solid other than the animal itself just ahead, where rays starting inside a shape
// it already touches would not see it.
bool Touching(Physics& physics, const GameObject& animal, Vec3 direction) {
  const Vec3 ahead =
      animal.transform().position() + direction * kTouchAhead + Vec3(0, kTouchHeight, 0);
  for (const Collider* collider : physics.OverlapSphere(ahead, kTouchRadius, Obstacles(), false))
    if (!collider->transform().IsChildOf(animal.transform())) return true;
  return false;
}

bool Clear(Physics& physics, const GameObject& animal, Vec3 direction, float length) {
  if (Touching(physics, animal, direction)) return false;
  const Vec3 feet = animal.transform().position();
  const Vec3 side = glm::cross(kVecUp, direction) * kHalfWidth;
  RaycastHit hit;
  for (const float height : kProbeHeights) {
    const Vec3 from = feet + Vec3(0, height, 0);
    for (const Vec3 origin : {from, from + side, from - side})
      if (physics.Raycast(origin, direction, hit, length, Obstacles(), false)) return false;
  }
  return true;
}

Vec3 Turned(Vec3 direction, float degrees) {
  return EulerToQuat({0, degrees, 0}) * direction;
}

}  // namespace

Vec3 WalkAround::Aim(const GameObject& animal, Vec3 aim) {
  const Vec3 position = animal.transform().position();
  const Vec3 way = walker::Flat(aim - position);
  const float distance = glm::length(way);
  if (distance < kArrived) return aim;
  Physics& physics = Physics::Get(animal.world());
  const Vec3 straight = way / distance;
  const float length = std::min(distance, kProbeLength);
  if (Clear(physics, animal, straight, length)) {
    side_ = 0;
    return aim;
  }
  // Once turned, keep to that side, so a fence is followed round instead of paced along.
  const int sides[2] = {side_ ? side_ : 1, -1};
  const int side_count = side_ ? 1 : 2;
  for (int turn = 1; turn <= kTurns; ++turn)
    for (int i = 0; i < side_count; ++i) {
      const int side = sides[i];
      const Vec3 heading = Turned(straight, side * turn * kTurnStep);
      if (!Clear(physics, animal, heading, length)) continue;
      side_ = side;
      return position + heading * length;
    }
  return aim;
}

PilotInput WalkToward(Vec3 position, Vec3 aim, float camera_yaw, float goal_distance) {
  PilotInput pilot;
  const Vec3 way = walker::Flat(aim - position);
  if (glm::length(way) < kArrived) return pilot;
  // The kit turns a stick move (x, y) by the camera's yaw into the world; undo that turn.
  const Vec3 local = EulerToQuat({0, -camera_yaw, 0}) * glm::normalize(way);
  pilot.leftStick = {local.x, local.z};
  pilot.run = goal_distance > kRunBeyond;
  return pilot;
}

float WalkerSteeringYaw(const WalkerInput& walker) {
  const GameObject* view = walker.cameraObject.get();
  if (!view)
    if (const Camera* main = Camera::Main(walker.world())) view = &main->gameObject();
  if (!view) return 0;
  const Transform& t = view->transform();
  return walker::YawOf(t.forward(), walker::YawOf(t.up()));
}

}  // namespace ark
