/*
 * Binds the scene-file key `Values` to the list of ratings.
 */
#include "state/Specification.h"

#include "platform/registry.h"

namespace ark {

void RecordTraits<Specification>::Describe(RecordBuilder<Specification>& r) {
  r.Field("Values", &Specification::Values);
}

}  // namespace ark
