/*
 * Ties each Reward member to the key that scene files use for it.
 */
#include "frontend/Reward.h"

#include "platform/registry.h"

namespace ark {

void RecordTraits<Reward>::Describe(RecordBuilder<Reward>& r) {
  r.Field("unit", &Reward::unit);
  r.Field("reward", &Reward::reward);
  r.Field("sprite", &Reward::sprite);
  r.Field("successMessage", &Reward::successMessage);
}

}  // namespace ark
