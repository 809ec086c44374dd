/*
 * Counts trigger entries per component and in one total shared by the process; the statistics
 * callback reads that total when it is called, not when Awake registers it.
 */
#include "engine/physics/trigger_contact_counter.h"

#include <string>

#include "platform/registry.h"
#include "platform/stats.h"

namespace ark {
namespace {
long long total_contacts = 0;
}  // namespace

void TriggerContactCounter::Awake() {
  StatsReport::Add("trigger_contacts", [] { return std::to_string(total_contacts); });
}

void TriggerContactCounter::OnTriggerEnter(Collider&) {
  ++contacts;
  ++total_contacts;
}

long long TriggerContactCounter::Total() {
  return total_contacts;
}

ARK_REGISTER_COMPONENT(TriggerContactCounter,
                       { t.Field("contacts", &TriggerContactCounter::contacts); })

}  // namespace ark
