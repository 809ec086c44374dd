/*
 * Turns calls on a Rigidbody into calls on its Bullet body, which the world's physics system owns
 * and looks up anew on each call. Vectors are checked for non-finite components before they go any
 * further. Reads without a body give zero or false, and writes to velocity or force then do
 * nothing. Enabling and disabling the component adds it to and removes it from the physics system.
 */
#include "engine/physics/physics_convert.h"
#include "engine/physics/physics_frames.h"
#include "engine/physics/physics_world.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/world.h"

namespace ark {
namespace {

// Only looks the system up and never installs one, so asking for a velocity does not create
// physics in a world that has none.
btRigidBody* BodyOf(const Rigidbody& rigidbody) {
  const auto* physics = rigidbody.world().GetSystem<BulletPhysics>();
  return physics ? physics->BodyOf(rigidbody) : nullptr;
}

// Non-finite values never reach Bullet.
bool Refused(const Rigidbody& rigidbody, const char* what, Vec3 value) {
  if (IsFinite(value)) return false;
  rigidbody.LogError(std::string("was given the ") + what + " " + DescribeVec(value) +
                     ", which is not finite; it is ignored.");
  return true;
}

}  // namespace

Vec3 Rigidbody::velocity() const {
  const btRigidBody* body = BodyOf(*this);
  return body ? ToVec(body->getLinearVelocity()) : Vec3(0);
}

void Rigidbody::SetVelocity(Vec3 velocity) {
  if (Refused(*this, "velocity", velocity)) return;
  if (btRigidBody* body = BodyOf(*this)) {
    body->setLinearVelocity(ToBt(velocity));
    body->activate();
  }
}

Vec3 Rigidbody::angularVelocity() const {
  const btRigidBody* body = BodyOf(*this);
  return body ? ToVec(body->getAngularVelocity()) : Vec3(0);
}

void Rigidbody::SetAngularVelocity(Vec3 velocity) {
  if (Refused(*this, "angular velocity", velocity)) return;
  if (btRigidBody* body = BodyOf(*this)) {
    // Bullet applies the angular factor to torques but not to a velocity set directly, so it is
    // multiplied in here; an axis with factor 0 stays still.
    body->setAngularVelocity(ToBt(velocity) * body->getAngularFactor());
    body->activate();
  }
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  if (Refused(*this, "force", force)) return;
  btRigidBody* body = BodyOf(*this);
  if (!body || body->isStaticOrKinematicObject()) return;
  const btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force:
      body->applyCentralForce(f);
      break;
    case ForceMode::Acceleration:
      // Bullet multiplies forces by the inverse mass, so dividing by it first cancels the mass: at
      // mass 2 the inverse is 0.5, and an acceleration of 3 becomes a force of 6. The early return
      // above keeps out bodies whose inverse mass is 0.
      body->applyCentralForce(f / body->getInvMass());
      break;
    case ForceMode::Impulse:
      body->applyCentralImpulse(f);
      break;
    case ForceMode::VelocityChange:
      // Skips the mass altogether; the linear factor still holds back locked axes.
      body->setLinearVelocity(body->getLinearVelocity() + f * body->getLinearFactor());
      break;
  }
  body->activate();
}

void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 position) {
  if (Refused(*this, "force", force) || Refused(*this, "position", position)) return;
  btRigidBody* body = BodyOf(*this);
  if (!body || body->isStaticOrKinematicObject()) return;
  // Bullet wants the point as an offset from the centre of mass, in world axes, whereas `position`
  // is a world point.
  body->applyForce(ToBt(force), ToBt(position) - body->getCenterOfMassPosition());
  body->activate();
}

void Rigidbody::AddTorque(Vec3 torque) {
  if (Refused(*this, "torque", torque)) return;
  btRigidBody* body = BodyOf(*this);
  if (!body || body->isStaticOrKinematicObject()) return;
  body->applyTorque(ToBt(torque));
  body->activate();
}

void Rigidbody::Sleep() {
  btRigidBody* body = BodyOf(*this);
  if (!body || body->isStaticOrKinematicObject()) return;
  body->setLinearVelocity(btVector3(0, 0, 0));
  body->setAngularVelocity(btVector3(0, 0, 0));
  // Velocities are cleared first so the body does not wake with its old motion. The forced call
  // sets the state even where Bullet's plain setter would refuse.
  body->forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  // Passing true also activates static and kinematic bodies, which a plain activate() skips.
  if (btRigidBody* body = BodyOf(*this)) body->activate(true);
}

bool Rigidbody::IsSleeping() const {
  const btRigidBody* body = BodyOf(*this);
  return body && body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::SetKinematic(bool kinematic) {
  isKinematic = kinematic;
  if (auto* physics = world().GetSystem<BulletPhysics>()) physics->RefreshBody(*this);
}

void Rigidbody::MovePosition(Vec3 position) {
  if (Refused(*this, "position", position)) return;
  if (auto* physics = world().GetSystem<BulletPhysics>())
    physics->MoveBody(*this, position);
  else
    transform().SetPosition(position);
}

void Rigidbody::OnEnable() {
  BulletPhysics::Of(world()).AddBody(*this);
}

void Rigidbody::OnDisable() {
  // Uses the plain lookup, unlike OnEnable, so that leaving never installs a physics system.
  if (auto* physics = world().GetSystem<BulletPhysics>()) physics->RemoveBody(*this);
}

ARK_REGISTER_COMPONENT(Rigidbody, {
  t.Field("mass", &Rigidbody::mass);
  t.Field("isKinematic", &Rigidbody::isKinematic);
  t.Field("useGravity", &Rigidbody::useGravity);
  t.Field("freezeRotation", &Rigidbody::freezeRotation);
  t.Field("drag", &Rigidbody::drag);
  t.Field("angularDrag", &Rigidbody::angularDrag);
  t.Op("Sleep", &Rigidbody::Sleep);
  t.Op("WakeUp", &Rigidbody::WakeUp);
  t.Op("SetKinematic", &Rigidbody::SetKinematic);
})

}  // namespace ark
