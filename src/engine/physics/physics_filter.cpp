#include "engine/physics/physics_filter.h"

#include <bit>

namespace ark {
namespace {

enum class Motion { Static, Kinematic, Dynamic };

// Bullet marks kinematic bodies static as well (their mass is 0), so kinematic is asked first.
Motion MotionOf(const btCollisionObject& object) {
  if (object.isKinematicObject()) return Motion::Kinematic;
  if (object.isStaticObject()) return Motion::Static;
  return Motion::Dynamic;
}

// The proxy, not the object: a new object's proxy is asked about before the object holds it.
int LayerOf(const btBroadphaseProxy& proxy) {
  return std::countr_zero(static_cast<unsigned>(proxy.m_collisionFilterGroup));
}

}  // namespace

void LayerMatrix::Set(int a, int b, bool collide) {
  if (collide) {
    rows_[a] |= 1u << b;
    rows_[b] |= 1u << a;
  } else {
    rows_[a] &= ~(1u << b);
    rows_[b] &= ~(1u << a);
  }
  for (const int layer : {a, b}) {
    if (rows_[layer] == 0)
      isolated_ |= 1u << layer;
    else
      isolated_ &= ~(1u << layer);
  }
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy_a,
                                         btBroadphaseProxy* proxy_b) const {
  if (!layers_.Collide(LayerOf(*proxy_a), LayerOf(*proxy_b))) return false;
  const auto& a = *static_cast<const btCollisionObject*>(proxy_a->m_clientObject);
  const auto& b = *static_cast<const btCollisionObject*>(proxy_b->m_clientObject);
  if (a.getUserIndex() != 0 && a.getUserIndex() == b.getUserIndex()) return false;  // one body
  const Motion ma = MotionOf(a);
  const Motion mb = MotionOf(b);
  if (ma == Motion::Dynamic || mb == Motion::Dynamic) return true;
  if (ma == Motion::Static && mb == Motion::Static) return false;
  // A kinematic object meets a static or kinematic one: only a trigger contact can come of it.
  return !a.hasContactResponse() || !b.hasContactResponse();
}

}  // namespace ark
