// The third-person camera: a smoothed pivot above the target, a yaw that swings round behind
// it, and a timed blend when the target changes.

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "kits/walker_math.h"
#include "kits/walker_queries.h"
#include "platform/game_object.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/transform.h"
#include "platform/walker.h"
#include "platform/world.h"

namespace ark {
namespace {

constexpr float kFollowArc = 90;  // headings within this of the camera's are followed [degrees]
constexpr float kWallGap = 0.2f;  // kept between the camera and what hides the target [Units: m]
// Something low behind the target (a cab, a fence) is looked over: the camera tilts down by up
// to this much more, in steps, before it pulls in. [degrees]
constexpr float kMaxLift = 30;
constexpr float kLiftStep = 10;
constexpr float kLiftSharpness = 4;  // [Units: 1/s]
// A target that starts enclosed (an animal in a vehicle's bed) is looked at from the first side
// that gives a full view: its heading, then ever further round both ways in these steps.
constexpr float kStartStep = 45;  // [degrees]
constexpr int kStartSteps = 4;
constexpr float kEnclosed = 0.5f;  // a view pulled in nearer than this share of the distance

}  // namespace

void WalkerCamera::SetMainTarget(GameObject* new_target) {
  if (new_target == target.get()) return;
  target = new_target;
  if (!new_target) return;
  if (!placed_) {
    Snap(*new_target);
    return;
  }
  from_position_ = transform().position();
  from_rotation_ = transform().rotation();
  switch_left_ = std::max(switchTime, 0.0f);
  pivot_ = Pivot(*new_target);
  yaw_ = OpenYaw(*new_target);
  lift_ = -1;  // the tilt that view needs, at once
}

void WalkerCamera::Start() {
  if (GameObject* t = target.get()) Snap(*t);
}

void WalkerCamera::OnDisable() {
  placed_ = false;
  switch_left_ = 0;
}

void WalkerCamera::LateUpdate() {
  GameObject* t = target.get();
  if (!t) return;
  if (!placed_) Snap(*t);
  const float dt = time().deltaTime();
  Pose pose = Follow(*t, dt);
  if (switch_left_ > 0) {
    switch_left_ = std::max(switch_left_ - dt, 0.0f);
    const float s = 1 - switch_left_ / std::max(switchTime, 1e-4f);
    const float eased = s * s * (3 - 2 * s);
    // The way over stays on the clear side of what stands between it and the new view.
    pose.position = Unobstructed(*t, pose.position, glm::mix(from_position_, pose.position, eased));
    pose.rotation = glm::slerp(from_rotation_, pose.rotation, eased);
  }
  transform().SetPositionAndRotation(pose.position, pose.rotation);
}

void WalkerCamera::Snap(const GameObject& to) {
  pivot_ = Pivot(to);
  yaw_ = OpenYaw(to);
  switch_left_ = 0;
  placed_ = true;
  lift_ = -1;  // taken at once by the next pose
}

Vec3 WalkerCamera::Pivot(const GameObject& of) const {
  return of.transform().position() + kVecUp * height;
}

WalkerCamera::Pose WalkerCamera::Follow(const GameObject& of, float dt) {
  pivot_ = glm::mix(pivot_, Pivot(of), walker::Approach(followSharpness, dt));
  // Swinging round behind a target that faces the camera would turn the input, which is
  // relative to the camera, and with it the target again: it would spin for as long as the
  // player holds "back". Only a target heading away is followed round.
  const float turn = walker::DeltaAngle(yaw_, walker::YawOf(of.transform().forward(), yaw_));
  const float swung = yaw_ + turn * walker::Approach(turnSharpness, dt);
  // Nor does it swing round into an enclosure it was placed to look into from outside.
  if (std::abs(turn) < kFollowArc &&
      (std::abs(turn) < 1e-3f ||
       Reach(of, swung) >= std::min(Reach(of, yaw_), distance * kEnclosed)))
    yaw_ = swung;
  const float needed = LiftNeeded(of, yaw_);
  lift_ = lift_ < 0 ? needed : glm::mix(lift_, needed, walker::Approach(kLiftSharpness, dt));
  const Quat rotation = EulerToQuat({pitch + lift_, yaw_, 0});
  const Vec3 behind = pivot_ - rotation * kVecForward * distance;
  return {Unobstructed(of, pivot_, behind), rotation};
}

float WalkerCamera::Reach(const GameObject& of, float yaw) const {
  const Quat view = EulerToQuat({pitch + LiftNeeded(of, yaw), yaw, 0});
  return glm::distance(pivot_, Unobstructed(of, pivot_, pivot_ - view * kVecForward * distance));
}

float WalkerCamera::OpenYaw(const GameObject& of) const {
  const float heading = walker::YawOf(of.transform().forward(), yaw_);
  float best = heading;
  float best_reach = Reach(of, heading);
  if (best_reach >= distance * kEnclosed) return heading;
  for (int step = 1; step <= kStartSteps; ++step) {
    for (const float side : {1.0f, -1.0f}) {
      if (side < 0 && step == kStartSteps) continue;  // the same way twice
      const float yaw = heading + side * kStartStep * static_cast<float>(step);
      const float reach = Reach(of, yaw);
      if (reach >= distance - 1e-3f) return yaw;
      if (reach > best_reach) std::tie(best, best_reach) = std::pair(yaw, reach);
    }
  }
  return best;  // enclosed all round: the side that sees furthest
}

float WalkerCamera::LiftNeeded(const GameObject& of, float yaw) const {
  Physics* physics = world().GetSystem<Physics>();
  if (!physics) return 0;
  RaycastHit hit;
  for (float lift = 0; lift <= kMaxLift; lift += kLiftStep) {
    const Vec3 way = -(EulerToQuat({pitch + lift, yaw, 0}) * kVecForward * distance);
    if (!walker::CastPast(*physics, of.transform(), pivot_, way, distance, hit)) return lift;
  }
  return 0;  // nothing to see over: the camera pulls in instead
}

Vec3 WalkerCamera::Unobstructed(const GameObject& of, Vec3 pivot, Vec3 wanted) const {
  // Only a world with physics has walls to look past; the camera never installs physics.
  Physics* physics = world().GetSystem<Physics>();
  const Vec3 way = wanted - pivot;
  const float length = glm::length(way);
  if (!physics || length < 1e-4f) return wanted;
  RaycastHit hit;
  float reach = length;
  if (walker::CastPast(*physics, of.transform(), pivot, way, length, hit))
    reach = std::max(hit.distance - kWallGap, 0.0f);
  // A ray passes through a shape it starts in and slips along thin edges: the camera also
  // keeps a sphere of the wall gap clear, closing in until it does.
  const Vec3 unit = way / length;
  while (reach > 0 &&
         !walker::OverlapPast(*physics, of.transform(), pivot + unit * reach, kWallGap).empty())
    reach = std::max(reach - kWallGap, 0.0f);
  return pivot + unit * reach;
}

ARK_REGISTER_COMPONENT(WalkerCamera, {
  t.Field("target", &WalkerCamera::target);
  t.Field("distance", &WalkerCamera::distance);
  t.Field("height", &WalkerCamera::height);
  t.Field("pitch", &WalkerCamera::pitch);
  t.Field("followSharpness", &WalkerCamera::followSharpness);
  t.Field("turnSharpness", &WalkerCamera::turnSharpness);
  t.Field("switchTime", &WalkerCamera::switchTime);
  t.Op("SetMainTarget", &WalkerCamera::SetMainTarget);
})

}  // namespace ark
