/*
 * Follows a target vehicle from behind and above, eased over time and pulled in front of walls.
 * LateUpdate lets DragOrbit change the angle, takes the look-at point from Pivot and the wanted
 * place from Desired, and has PullIn shorten the line between them. The first update on a new
 * target goes through Snap instead, which sets heading, scale and place at once. The scale is
 * measured only there, so a vehicle that changes size needs another Snap.
 */
#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/transform.h"
#include "platform/vehicle.h"

namespace ark {
namespace {

constexpr float kDegToRad = 3.14159265f / 180;
constexpr int kMaxSelfHits = 4;  // rays pass through the vehicle's own colliders

float HeadingOf(const Transform& car) {
  const Vec3 forward = car.forward();
  // The angle runs from +Z towards +X: forward (0, 0, 1) gives 0 and (1, 0, 0) gives 90.
  return std::atan2(forward.x, forward.z) / kDegToRad;
}

// Shortest way from one angle to another, in degrees.
float AngleDelta(float from, float to) {
  // From 350 to 10 the difference is -340 and the remainder 20, so the camera turns 20 degrees
  // onward, not 340 back.
  return std::remainder(to - from, 360.0f);
}

float Approach(float rate, float dt) {
  // The share of the gap to close in this frame, independent of frame rate: rate 5 over 0.1 s
  // gives about 0.39.
  return 1 - std::exp(-rate * dt);
}

// Length of the vehicle along its own forward axis, from its solid box colliders.
float VehicleLength(const GameObject& vehicle) {
  const Transform& root = vehicle.transform();
  // Starting at 0 counts the vehicle's origin in; without solid boxes the length is 0 and Snap
  // falls back to scale 1.
  float front = 0, back = 0;
  for (const BoxCollider* box : vehicle.GetComponentsInChildren<BoxCollider>()) {
    if (box->isTrigger) continue;
    for (float end : {-0.5f, 0.5f}) {
      const Vec3 local = box->center + Vec3(0, 0, end * box->size.z);
      // Going through world space measures a box on a moved or rotated child along the vehicle's
      // own axis.
      const float z = root.InverseTransformPoint(box->transform().TransformPoint(local)).z;
      front = std::max(front, z);
      back = std::min(back, z);
    }
  }
  return front - back;
}

bool BelongsTo(const Collider& collider, const GameObject& vehicle) {
  return collider.transform().IsChildOf(vehicle.transform()) || &collider.gameObject() == &vehicle;
}

}  // namespace

CarCamera* CarCamera::instance = nullptr;

void CarCamera::Awake() {
  instance = this;
}

void CarCamera::OnDestroy() {
  // A newer camera may have taken the slot, and its pointer has to survive.
  if (instance == this) instance = nullptr;
}

Vec3 CarCamera::Pivot(const Transform& car) const {
  return car.position() + Vec3(0, lookHeight * scale_, 0);
}

Vec3 CarCamera::Desired(const Transform& car, float heading) const {
  const float angle = (heading + orbitX) * kDegToRad;
  const Vec3 back(-std::sin(angle), 0, -std::cos(angle));
  return car.position() + back * (distance * scale_) + Vec3(0, height * scale_, 0);
}

Vec3 CarCamera::PullIn(Vec3 pivot, Vec3 wanted) const {
  const Vec3 offset = wanted - pivot;
  const float length = glm::length(offset);
  // Negated so that a NaN length returns here too, along with a gap too short to give a direction.
  if (!(length > 1e-4f)) return wanted;
  const Vec3 direction = offset / length;
  const GameObject& vehicle = target->gameObject();
  Physics& physics = Physics::Get(world());
  Vec3 origin = pivot;
  float travelled = 0;
  for (int i = 0; i < kMaxSelfHits; ++i) {
    RaycastHit hit;
    if (!physics.Raycast(origin, direction, hit, length - travelled, kAllLayers, false))
      return wanted;
    if (!BelongsTo(*hit.collider, vehicle)) {
      // The floor of 0 keeps the margin from pushing the camera past the pivot: a hit at 0.2 with
      // a margin of 0.3 keeps 0.
      const float kept = std::max(travelled + hit.distance - wallMargin, 0.0f);
      return pivot + direction * kept;
    }
    // The small step past the surface keeps the next ray from starting on the collider just hit.
    travelled += hit.distance + 0.01f;
    origin = pivot + direction * travelled;
  }
  return wanted;
}

void CarCamera::DragOrbit() {
  const Pointer* mouse = input().FindPointer(0);
  if (!mouse || !mouse->held) {
    dragging_ = false;
    return;
  }
  // The first held frame only records the pointer; otherwise the orbit would jump by the distance
  // from the last drag.
  if (dragging_) orbitX += (mouse->position.x - last_pointer_.x) * orbitDragSpeed;
  dragging_ = true;
  last_pointer_ = mouse->position;
}

void CarCamera::LateUpdate() {
  if (!target) return;
  DragOrbit();
  const Transform& car = target->transform();
  const float dt = time().deltaTime();
  const float heading = HeadingOf(car);
  if (placed_for_.get() != target.get()) return Snap();
  heading_ += AngleDelta(heading_, heading) * Approach(headingSmoothing, dt);
  const Vec3 pivot = Pivot(car);
  const Vec3 current = transform().position();
  const Vec3 smoothed =
      current + (Desired(car, heading_) - current) * Approach(followSmoothing, dt);
  // The smoothed place is checked too, so that catching up never swings through a wall.
  transform().SetPosition(PullIn(pivot, smoothed));
  transform().LookAt(pivot);
}

void CarCamera::Snap() {
  if (!target) return;
  const Transform& car = target->transform();
  heading_ = HeadingOf(car);
  placed_for_ = target;
  // Has to precede Pivot and Desired, which read scale_. A vehicle of 9 against a reference of 4.5
  // doubles the distances; a shorter one keeps them as set.
  scale_ = std::max(1.0f, VehicleLength(target->gameObject()) / std::max(referenceLength, 0.1f));
  const Vec3 pivot = Pivot(car);
  transform().SetPosition(PullIn(pivot, Desired(car, heading_)));
  transform().LookAt(pivot);
}

ARK_REGISTER_COMPONENT(CarCamera, {
  t.Field("target", &CarCamera::target);
  t.Field("distance", &CarCamera::distance);
  t.Field("height", &CarCamera::height);
  t.Field("lookHeight", &CarCamera::lookHeight);
  t.Field("followSmoothing", &CarCamera::followSmoothing);
  t.Field("headingSmoothing", &CarCamera::headingSmoothing);
  t.Field("orbitX", &CarCamera::orbitX);
  t.Field("orbitDragSpeed", &CarCamera::orbitDragSpeed);
  t.Field("wallMargin", &CarCamera::wallMargin);
  t.Field("referenceLength", &CarCamera::referenceLength);
  t.Op("Snap", &CarCamera::Snap);
})

}  // namespace ark
