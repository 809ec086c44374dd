#pragma once

#include <functional>
#include <vector>

#include "platform/component.h"

namespace ark {

class Collider;

/// A trigger volume that raises `CheckpointActivated` on any contact (no tag test).
class Checkpoint : public Component {
 public:
  /// Parameterless callbacks, keyed so a subscriber can leave again.
  class Notification {
   public:
    using Callback = std::function<void()>;
    /// Adds `callback` under `key` (the subscriber); a second add under the same key replaces it.
    void Add(const void* key, Callback callback);
    void Remove(const void* key);
    bool empty() const { return callbacks_.empty(); }
    /// Runs every callback; with none it does nothing.
    void Raise() const;

   private:
    std::vector<std::pair<const void*, Callback>> callbacks_;
  };

  Notification CheckpointActivated;

  void OnTriggerEnter(Collider& other) override;
};

}  // namespace ark
