#pragma once
// A class-level notification: callbacks keyed by their subscriber, raised with arguments.

#include <functional>
#include <utility>
#include <vector>

namespace ark {

template <class... Args>
class Notification {
 public:
  using Callback = std::function<void(Args...)>;

  /// Adds `callback` under `key` (the subscriber); a second add under the same key replaces it,
  /// so a subscriber is called once per raise however often it subscribed.
  void Add(const void* key, Callback callback) {
    for (auto& entry : callbacks_)
      if (entry.first == key) {
        entry.second = std::move(callback);
        return;
      }
    callbacks_.emplace_back(key, std::move(callback));
  }
  void Remove(const void* key) {
    std::erase_if(callbacks_, [key](const auto& entry) { return entry.first == key; });
  }
  bool empty() const { return callbacks_.empty(); }

  /// Runs every callback; a callback may subscribe or leave meanwhile, the loop runs on a copy.
  void Raise(Args... args) const {
    const auto callbacks = callbacks_;
    for (const auto& entry : callbacks)
      if (entry.second) entry.second(args...);
  }

 private:
  std::vector<std::pair<const void*, Callback>> callbacks_;
};

}  // namespace ark
