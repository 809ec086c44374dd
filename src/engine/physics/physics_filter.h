#pragma once
// Which pairs of Bullet objects the broadphase passes on to the narrow phase: the layer
// collision table, and no pair that could neither collide nor report a trigger contact.

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include <array>

#include "platform/layers.h"

namespace ark {

class LayerMatrix {
 public:
  LayerMatrix() { rows_.fill(kAllLayers); }
  bool Collide(int a, int b) const { return (rows_[a] >> b) & 1u; }
  void Set(int a, int b, bool collide);
  /// The layers that collide with no layer at all: nothing on them can ever touch anything.
  LayerMask Isolated() const { return isolated_; }
  bool IsIsolated(int layer) const { return (isolated_ >> layer) & 1u; }

 private:
  std::array<LayerMask, 32> rows_;
  LayerMask isolated_ = 0;
};

/// The broadphase group of an object on `layer`.
inline int LayerGroup(int layer) {
  return static_cast<int>(1u << layer);
}

class PairFilter : public btOverlapFilterCallback {
 public:
  explicit PairFilter(const LayerMatrix& layers) : layers_(layers) {}
  bool needBroadphaseCollision(btBroadphaseProxy* proxy_a,
                               btBroadphaseProxy* proxy_b) const override;

 private:
  const LayerMatrix& layers_;
};

}  // namespace ark
