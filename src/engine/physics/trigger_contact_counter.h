#pragma once
// Counts the trigger contacts that begin on its object. All counters of a run add up into the
// "trigger_contacts" figure of the end-of-run statistics; workload scenes use it to show that a
// run replays exactly.

#include "platform/component.h"

namespace ark {

class TriggerContactCounter : public Component {
 public:
  int contacts = 0;

  void Awake() override;
  void OnTriggerEnter(Collider& other) override;

  /// Contacts counted by every counter since the program started.
  static long long Total();
};

}  // namespace ark
