/*
 * Enters joints into the physics system while they are enabled and registers their fields.
 * Entering only records the joint; its constraint is made in a later sync.
 */
#include "engine/physics/physics_world.h"
#include "platform/registry.h"
#include "platform/world.h"

namespace ark {

void Joint::OnEnable() {
  BulletPhysics::Of(world()).AddJoint(*this);
}

void Joint::OnDisable() {
  // The system may be absent here, and then no record is left to drop.
  if (auto* physics = world().GetSystem<BulletPhysics>()) physics->RemoveJoint(*this);
}

ARK_REGISTER_COMPONENT(Joint, {
  t.Field("connectedBody", &Joint::connectedBody);
  t.Field("anchor", &Joint::anchor);
  t.Field("axis", &Joint::axis);
})

ARK_REGISTER_COMPONENT(HingeJoint, {
  t.Base<Joint>();
  t.Field("lowerLimit", &HingeJoint::lowerLimit);
  t.Field("upperLimit", &HingeJoint::upperLimit);
})

ARK_REGISTER_COMPONENT(ConeJoint, {
  t.Base<Joint>();
  t.Field("swingLimit", &ConeJoint::swingLimit);
  t.Field("twistLimit", &ConeJoint::twistLimit);
})

}  // namespace ark
