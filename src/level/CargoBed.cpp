/*
 * Registers the bed marker so its `size` can be set as data.
 */
#include "level/CargoBed.h"

#include "platform/registry.h"

namespace ark {

ARK_REGISTER_COMPONENT(CargoBed, { t.Field("size", &CargoBed::size); })

}  // namespace ark
