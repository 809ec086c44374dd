/*
 * Counts the transforms below the stop, then stamps the moment they were taken.
 */
#include "engine/physics/physics_chain.h"

namespace ark {

void TransformChain::Take(const Transform& from, const Transform* stop) {
  length_ = 0;
  for (const Transform* t = &from; t && t != stop; t = t->parent()) ++length_;
  Refresh();
}

}  // namespace ark
