#pragma once
// Deliveries of the simulated ad network waiting for their time. Each runs from DeliverDue,
// which the frame calls; one posted while deliveries run waits for the next call, so nothing
// is ever delivered from inside the request that posted it.

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

namespace ark {

class AdEventQueue {
 public:
  /// Runs `delivery` at the first DeliverDue at or after `due` (unscaled seconds); deliveries
  /// due at the same time run in the order they were posted.
  void Post(double due, std::function<void()> delivery);
  /// Runs every delivery due by `now` that was posted before this call began.
  void DeliverDue(double now);
  void Clear() { waiting_.clear(); }

 private:
  std::multimap<std::pair<double, std::uint64_t>, std::function<void()>> waiting_;
  std::uint64_t posted_ = 0;
};

}  // namespace ark
