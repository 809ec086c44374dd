#include "level/Checkpoint.h"

#include <algorithm>

#include "platform/registry.h"

namespace ark {

void Checkpoint::Notification::Add(const void* key, Callback callback) {
  for (auto& entry : callbacks_) {
    if (entry.first == key) {
      entry.second = std::move(callback);
      return;
    }
  }
  callbacks_.emplace_back(key, std::move(callback));
}

void Checkpoint::Notification::Remove(const void* key) {
  std::erase_if(callbacks_, [key](const auto& entry) { return entry.first == key; });
}

void Checkpoint::Notification::Raise() const {
  // A callback may subscribe or leave while the notification runs; the copy keeps the loop safe.
  const auto callbacks = callbacks_;
  for (const auto& entry : callbacks)
    if (entry.second) entry.second();
}

void Checkpoint::OnTriggerEnter(Collider& /*other*/) {
  CheckpointActivated.Raise();
}

ARK_REGISTER_COMPONENT(Checkpoint, {})

}  // namespace ark
