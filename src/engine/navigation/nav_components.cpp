/*
 * Registers three navigation components, giving each field a name and the member that holds it.
 */
#include "platform/navigation.h"
#include "platform/registry.h"

namespace ark {

// Names are plain strings, so renaming a member doesn't change them.
ARK_REGISTER_COMPONENT(NavMeshSource, {
  t.Field("size", &NavMeshSource::size);
  t.Field("vertices", &NavMeshSource::vertices);
  t.Field("indices", &NavMeshSource::indices);
  t.Field("area", &NavMeshSource::area);
})

ARK_REGISTER_COMPONENT(NavMeshAgent, { t.Field("areaMask", &NavMeshAgent::areaMask); })

ARK_REGISTER_COMPONENT(NavAreaVolume, {
  t.Field("size", &NavAreaVolume::size);
  t.Field("area", &NavAreaVolume::area);
})

}  // namespace ark
