#pragma once

#include "platform/component.h"
#include "platform/notification.h"

namespace ark {

class Collider;

/// A trigger volume that raises `CheckpointActivated` on any contact (no tag test).
class Checkpoint : public Component {
 public:
  Notification<> CheckpointActivated;

  void OnTriggerEnter(Collider& other) override;
};

}  // namespace ark
