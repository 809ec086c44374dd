#include "engine/physics/physics_chain.h"

#include "platform/transform.h"

namespace ark {

void TransformChain::Take(const Transform& from, const Transform* stop) {
  links_.clear();
  for (const Transform* t = &from; t && t != stop; t = t->parent())
    links_.emplace_back(t, t->version());
}

bool TransformChain::Matches(const Transform& from, const Transform* stop) const {
  std::size_t i = 0;
  for (const Transform* t = &from; t && t != stop; t = t->parent(), ++i)
    if (i == links_.size() || links_[i].first != t || links_[i].second != t->version())
      return false;
  return i == links_.size();
}

}  // namespace ark
