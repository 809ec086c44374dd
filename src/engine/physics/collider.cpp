/*
 * Ties colliders to the physics system: enabling one hands it over, disabling one takes it back.
 * The registrations below name the fields of each shape, with those of Collider as their base.
 */
#include "engine/physics/physics_world.h"
#include "platform/game_object.h"
#include "platform/registry.h"
#include "platform/transform.h"
#include "platform/world.h"

namespace ark {

Rigidbody* Collider::attachedRigidbody() const {
  // Walks from the collider's own object to the root, so the nearest enabled body wins; a disabled
  // one is passed over and the search goes on above it.
  for (const Transform* t = &transform(); t; t = t->parent())
    for (Rigidbody* body : t->gameObject().GetComponents<Rigidbody>())
      if (body->isActiveAndEnabled()) return body;
  return nullptr;
}

void Collider::OnEnable() {
  BulletPhysics::Of(world()).AddCollider(*this);
}

void Collider::OnDisable() {
  // A world without a physics system has nothing to remove.
  if (auto* physics = world().GetSystem<BulletPhysics>()) physics->RemoveCollider(*this);
}

void MeshCollider::SetMesh(std::vector<Vec3> new_vertices, std::vector<int> new_indices) {
  vertices = std::move(new_vertices);
  indices = std::move(new_indices);
  // A new number marks the mesh as replaced without comparing its arrays.
  ++revision_;
}

ARK_REGISTER_COMPONENT(Collider, {
  t.Field("isTrigger", &Collider::isTrigger);
  t.Field("center", &Collider::center);
})

ARK_REGISTER_COMPONENT(BoxCollider, {
  t.Base<Collider>();
  t.Field("size", &BoxCollider::size);
})

ARK_REGISTER_COMPONENT(SphereCollider, {
  t.Base<Collider>();
  t.Field("radius", &SphereCollider::radius);
})

ARK_REGISTER_COMPONENT(CapsuleCollider, {
  t.Base<Collider>();
  t.Field("radius", &CapsuleCollider::radius);
  t.Field("height", &CapsuleCollider::height);
  t.Field("direction", &CapsuleCollider::direction);
})

ARK_REGISTER_COMPONENT(MeshCollider, {
  t.Base<Collider>();
  t.Field("vertices", &MeshCollider::vertices);
  t.Field("indices", &MeshCollider::indices);
})

}  // namespace ark
