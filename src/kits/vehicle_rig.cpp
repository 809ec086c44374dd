#include "kits/vehicle_rig.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>

#include <algorithm>

#include "engine/physics/physics_convert.h"
#include "engine/physics/physics_ray.h"
#include "platform/game_object.h"
#include "platform/physics.h"
#include "platform/vehicle.h"

namespace ark {
namespace {

// Closest hit that is neither the chassis nor a volume without contact response.
struct WheelRayCallback : btCollisionWorld::ClosestRayResultCallback {
  WheelRayCallback(const btVector3& from, const btVector3& to, const btCollisionObject& skip)
      : ClosestRayResultCallback(from, to), skip(skip) {
    // For shapes other than boxes: the default convex ray test loses precision on large ones.
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object == &skip || !object->hasContactResponse()) return false;
    return ClosestRayResultCallback::needsCollision(proxy);
  }
  const btCollisionObject& skip;
};

}  // namespace

void* ChassisRaycaster::castRay(const btVector3& from, const btVector3& to,
                                btVehicleRaycasterResult& result) {
  WheelRayCallback hit(from, to, chassis_);
  // Wheels stand mostly on boxes (the road slabs), met exactly and cheaply there.
  CastRay(world_, from, to, hit);
  if (!hit.hasHit()) return nullptr;
  result.m_hitPointInWorld = hit.m_hitPointWorld;
  result.m_hitNormalInWorld = hit.m_hitNormalWorld.normalized();
  result.m_distFraction = hit.m_closestHitFraction;
  // The wheel friction needs a body to push against; static ground stands in as the fixed body.
  auto* body = const_cast<btRigidBody*>(btRigidBody::upcast(hit.m_collisionObject));
  return body ? body : &btTypedConstraint::getFixedBody();
}

btRigidBody* VehicleRig::ChassisBody(BulletPhysics& physics) const {
  const auto* rigidbody = owner.gameObject().GetComponent<Rigidbody>();
  btRigidBody* body = rigidbody ? physics.BodyOf(*rigidbody) : nullptr;
  if (!body || body->getInvMass() == 0) return nullptr;
  return body;
}

void VehicleRig::Step(BulletPhysics& physics, float dt) {
  btRigidBody* body = ChassisBody(physics);
  if (!body) return;
  if (body != chassis_ || !vehicle_) Build(physics, *body);
  Tune();
  ApplyCommands(dt);
  vehicle_->updateVehicle(dt);
  ApplyAntiRoll(dt);
  Record();
}

void VehicleRig::Build(BulletPhysics& physics, btRigidBody& chassis) {
  chassis_ = &chassis;
  raycaster_ = std::make_unique<ChassisRaycaster>(physics.dynamicsWorld(), chassis);
  btRaycastVehicle::btVehicleTuning tuning;
  vehicle_ = std::make_unique<btRaycastVehicle>(tuning, &chassis, raycaster_.get());
  vehicle_->setCoordinateSystem(0, 1, 2);
  const float half_track = owner.wheelTrack / 2;
  const btVector3 down(0, -1, 0);
  const btVector3 axle(-1, 0, 0);
  for (int i = 0; i < kWheelCount; ++i) {
    const bool front = i < 2;
    const btVector3 mount(i % 2 == 0 ? -half_track : half_track, owner.wheelMountHeight,
                          front ? owner.frontAxle : owner.rearAxle);
    ClearContact(vehicle_->addWheel(mount, down, axle, owner.suspensionRestLength,
                                    owner.wheelRadius, tuning, front));
  }
}

void VehicleRig::ClearContact(btWheelInfo& wheel) {
  // Bullet leaves a new wheel's contact state unset until its first update, but the first
  // step reads the suspension force for the grip limit: left alone, stale memory decides how
  // the car moves off, and a replay of the same run drives differently.
  btWheelInfo::RaycastInfo& contact = wheel.m_raycastInfo;
  contact.m_contactNormalWS = contact.m_contactPointWS = btVector3(0, 0, 0);
  contact.m_hardPointWS = contact.m_wheelDirectionWS = contact.m_wheelAxleWS = btVector3(0, 0, 0);
  contact.m_suspensionLength = owner.suspensionRestLength;
  contact.m_isInContact = false;
  contact.m_groundObject = nullptr;
  wheel.m_wheelsSuspensionForce = 0;
  wheel.m_skidInfo = 1;
  wheel.m_clippedInvContactDotSuspension = 1;
  wheel.m_suspensionRelativeVelocity = 0;
}

void VehicleRig::Tune() {
  for (int i = 0; i < kWheelCount; ++i) {
    btWheelInfo& wheel = vehicle_->getWheelInfo(i);
    wheel.m_wheelsRadius = owner.wheelRadius;
    wheel.m_suspensionRestLength1 = owner.suspensionRestLength;
    wheel.m_maxSuspensionTravelCm = owner.suspensionRestLength * 100;
    wheel.m_suspensionStiffness = owner.suspensionStiffness;
    wheel.m_wheelsDampingCompression = owner.suspensionDamping;
    wheel.m_wheelsDampingRelaxation = owner.suspensionRelaxation;
    wheel.m_frictionSlip = owner.wheelGrip;
    wheel.m_rollInfluence = owner.rollInfluence;
    wheel.m_maxSuspensionForce = 1e7f;
  }
}

void VehicleRig::ApplyCommands(float dt) {
  bool pushing = false;
  for (int i = 0; i < kWheelCount; ++i) {
    // Keep every wheel inside its grip, so that the tyres never slide (no spin, no lock-up).
    const float grip = owner.wheelGrip * vehicle_->getWheelInfo(i).m_wheelsSuspensionForce;
    const float force = std::clamp(drive[i], -grip, grip);
    vehicle_->applyEngineForce(force, i);
    vehicle_->setBrake(std::min(brake[i], grip) * dt, i);
    pushing = pushing || force != 0;
  }
  vehicle_->setSteeringValue(steer, 0);
  vehicle_->setSteeringValue(steer, 1);
  if (pushing || steer != 0) chassis_->activate();
}

void VehicleRig::ApplyAntiRoll(float dt) {
  const btVector3 up = chassis_->getWorldTransform().getBasis().getColumn(1);
  for (int axle = 0; axle < kWheelCount; axle += 2) {
    const btWheelInfo& left = vehicle_->getWheelInfo(axle);
    const btWheelInfo& right = vehicle_->getWheelInfo(axle + 1);
    if (!left.m_raycastInfo.m_isInContact && !right.m_raycastInfo.m_isInContact) continue;
    // Push the more compressed side up and the other down: the chassis leans less.
    const float compression_difference =
        right.m_raycastInfo.m_suspensionLength - left.m_raycastInfo.m_suspensionLength;
    const btVector3 impulse = up * (owner.antiRoll * compression_difference * dt);
    const btVector3 origin = chassis_->getCenterOfMassPosition();
    chassis_->applyImpulse(impulse, left.m_raycastInfo.m_contactPointWS - origin);
    chassis_->applyImpulse(-impulse, right.m_raycastInfo.m_contactPointWS - origin);
  }
  const float speed = chassis_->getLinearVelocity().length();
  chassis_->applyCentralImpulse(-up * (owner.downforce * speed * speed * dt));
}

void VehicleRig::Record() {
  recorded = true;
  for (int i = 0; i < kWheelCount; ++i) {
    const btWheelInfo& wheel = vehicle_->getWheelInfo(i);
    load[i] = wheel.m_raycastInfo.m_isInContact ? wheel.m_wheelsSuspensionForce : 0;
    wheelPosition[i] = ToVec(wheel.m_worldTransform.getOrigin());
    wheelRotation[i] = ToQuat(wheel.m_worldTransform.getRotation());
  }
}

}  // namespace ark
