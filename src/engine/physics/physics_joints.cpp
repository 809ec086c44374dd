// Joints: Bullet constraints between the bodies of two Rigidbody components.

#include <BulletDynamics/ConstraintSolver/btConeTwistConstraint.h>
#include <BulletDynamics/ConstraintSolver/btHingeConstraint.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/physics_convert.h"
#include "engine/physics/physics_world.h"
#include "platform/game_object.h"
#include "platform/transform.h"

namespace ark {
namespace {

// Both ends count as valid: 180 passes, 180.5 does not.
bool FiniteLimit(float degrees) {
  return std::isfinite(degrees) && degrees >= -180 && degrees <= 180;
}

// The world frame whose `local_axis` lies along `axis`, with its origin at `pivot`.
btTransform AxisFrame(btVector3 pivot, btVector3 axis, btVector3 local_axis) {
  // The arc needs unit vectors, so the axis must not be zero; JointParams::Fault turns such axes
  // away before a joint is built. The roll about the axis is whatever the shortest turn leaves.
  return btTransform(shortestArcQuat(local_axis, axis.normalized()), pivot);
}

}  // namespace

// Takes a copy of the joint's values, which SyncJoint compares with the copy the constraint was
// built from to notice edits.
JointParams JointParams::Of(const Joint& joint) {
  JointParams params;
  params.connected = joint.connectedBody.get();
  params.anchor = joint.anchor;
  params.axis = joint.axis;
  const Joint::Limits limits = joint.limits();
  if (limits.cone) params.kind = Kind::Cone;
  params.limit_a = limits.first;
  params.limit_b = limits.second;
  return params;
}

// An empty string means the values can be built. The order matters: NaN would slip through the
// comparisons further down, so finiteness is settled first. Limits of 30 and 20 fail for a hinge,
// whose lower limit would be above its upper, but pass for a cone, where they are separate spans.
std::string JointParams::Fault() const {
  if (!IsFinite(anchor)) return "anchor " + DescribeVec(anchor) + " is not finite";
  if (!IsFinite(axis) || glm::length(axis) < 1e-6f)
    return "axis " + DescribeVec(axis) + " gives no direction";
  const char* first = kind == Kind::Cone ? "swingLimit " : "lowerLimit ";
  const char* second = kind == Kind::Cone ? "twistLimit " : "upperLimit ";
  if (!FiniteLimit(limit_a) || !FiniteLimit(limit_b))
    return std::string(first) + DescribeNumber(limit_a) + " and " + second +
           DescribeNumber(limit_b) + " must lie between -180 and 180 degrees";
  if (kind == Kind::Cone && (limit_a < 0 || limit_b < 0))
    return std::string(first) + DescribeNumber(limit_a) + " and " + second +
           DescribeNumber(limit_b) + " must not be negative";
  if (kind == Kind::Hinge && limit_a > limit_b)
    return std::string(first) + DescribeNumber(limit_a) + " is above " + second +
           DescribeNumber(limit_b);
  return {};
}

// Only makes a record, and a second call for the same joint changes nothing. The constraint waits
// for SyncJoint, so the bodies need not exist yet.
void BulletPhysics::AddJoint(Joint& joint) {
  for (const auto& record : joints_)
    if (record->joint == &joint) return;
  auto record = std::make_unique<JointRecord>();
  record->joint = &joint;
  joints_.push_back(std::move(record));
}

void BulletPhysics::RemoveJoint(Joint& joint) {
  const auto found = std::find_if(joints_.begin(), joints_.end(),
                                  [&](const auto& record) { return record->joint == &joint; });
  if (found == joints_.end()) return;
  // The constraint has to leave Bullet's world before erasing the record destroys it.
  DetachJoint(**found);
  joints_.erase(found);
}

void BulletPhysics::SyncJoints() {
  for (const auto& record : joints_) SyncJoint(*record);
}

void BulletPhysics::SyncJoint(JointRecord& record) {
  const Joint& joint = *record.joint;
  const JointParams params = JointParams::Of(joint);
  // A built joint's bodies stay as they were until one of them leaves or is rebuilt anew, which
  // lets go of the joint at once (DetachJointsOf): while its values stand, it needs no check.
  if (!record.constraint || !(record.params == params)) {
    btRigidBody* a = nullptr;
    btRigidBody* b = nullptr;
    // JointFault also fills in a and b; both are non-null once it returns no fault.
    if (const std::string fault = JointFault(joint, params, a, b); !fault.empty()) {
      // A joint edited into a faulty state lets go of its old constraint too.
      DetachJoint(record);
      // Logged once, not on every sync; a successful build arms the message again.
      if (!record.reported) joint.LogError(fault + "; the joint holds nothing until it is fixed.");
      record.reported = true;
      return;
    }
    record.reported = false;
    DetachJoint(record);
    BuildJoint(record, *a, *b, params);
  }
  // Runs on every sync, even without a rebuild, because a body can turn kinematic or dynamic while
  // the joint's values stand.
  PlaceJoint(record);
}

void BulletPhysics::PlaceJoint(JointRecord& record) {
  const btRigidBody& a = *record.a;
  const btRigidBody& b = *record.b;
  // Between two bodies that only code moves there is nothing for it to do.
  const bool holds = !a.isStaticOrKinematicObject() || !b.isStaticOrKinematicObject();
  // Bullet's world is touched only when the answer changes, so a constraint is never added twice.
  if (holds == record.in_world) return;
  if (holds) {
    // The flag turns off collisions between the two joined bodies. Both are then woken, since
    // sleeping bodies would not react to the new constraint.
    world_.addConstraint(record.constraint.get(), true);
    a.activate(true);
    b.activate(true);
  } else {
    world_.removeConstraint(record.constraint.get());
  }
  record.in_world = holds;
}

std::string BulletPhysics::JointFault(const Joint& joint, const JointParams& params,
                                      btRigidBody*& a, btRigidBody*& b) const {
  // Looks on the joint's own object only, not on its ancestors. The checks run from the bodies to
  // the values, so a missing body is named before a bad limit.
  const Rigidbody* own = joint.gameObject().GetComponent<Rigidbody>();
  a = own && own->isActiveAndEnabled() ? BodyOf(*own) : nullptr;
  if (!a) return "has no live Rigidbody on its own object to join";
  if (!params.connected) return "connectedBody is not set";
  if (params.connected == own) return "connectedBody is the joint's own Rigidbody";
  b = params.connected->isActiveAndEnabled() ? BodyOf(*params.connected) : nullptr;
  if (!b)
    return "connectedBody on '" + params.connected->gameObject().name() +
           "' is switched off or left out of physics";
  return params.Fault();
}

void BulletPhysics::BuildJoint(JointRecord& record, btRigidBody& a, btRigidBody& b,
                               const JointParams& params) {
  // Anchor and axis go from the joint's space to world space, and the one world frame is then
  // expressed in each body's space. With unrotated bodies at x = 3 and x = 6 and the pivot at x =
  // 5, the pivot lies at +2 in a and -1 in b. Since both frames coincide now, the pose at build
  // time is the zero from which the limits are measured.
  const Transform& transform = record.joint->transform();
  const btVector3 pivot = ToBt(transform.TransformPoint(params.anchor));
  const btVector3 axis = ToBt(transform.TransformDirection(params.axis));
  // A hinge turns about the z axis of its frames, a cone twists about their x axis.
  const bool cone = params.kind == JointParams::Kind::Cone;
  const btTransform frame = AxisFrame(pivot, axis, cone ? btVector3(1, 0, 0) : btVector3(0, 0, 1));
  const btTransform in_a = a.getWorldTransform().inverse() * frame;
  const btTransform in_b = b.getWorldTransform().inverse() * frame;
  if (cone) {
    auto constraint = std::make_unique<btConeTwistConstraint>(a, b, in_a, in_b);
    const float swing = glm::radians(params.limit_a);
    // One swing limit serves both swing directions, giving a round cone; 30 degrees becomes about
    // 0.52 radians.
    constraint->setLimit(swing, swing, glm::radians(params.limit_b));
    record.constraint = std::move(constraint);
  } else {
    auto constraint = std::make_unique<btHingeConstraint>(a, b, in_a, in_b);
    constraint->setLimit(glm::radians(params.limit_a), glm::radians(params.limit_b));
    record.constraint = std::move(constraint);
  }
  // Plain pointers: DetachJointsOf must run before either body is destroyed.
  record.a = &a;
  record.b = &b;
  record.params = params;
}

// Also works on a joint that was never built. The params stay behind, but the missing constraint
// alone makes the next SyncJoint try to build again.
void BulletPhysics::DetachJoint(JointRecord& record) {
  if (record.in_world) world_.removeConstraint(record.constraint.get());
  record.in_world = false;
  record.constraint.reset();
  record.a = nullptr;
  record.b = nullptr;
}

void BulletPhysics::DetachJointsOf(const btRigidBody* body) {
  // Unbuilt records hold null bodies, so a null body would match them all.
  if (!body) return;
  for (const auto& record : joints_)
    if (record->a == body || record->b == body) DetachJoint(*record);
}

}  // namespace ark
