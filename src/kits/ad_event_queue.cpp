#include "kits/ad_event_queue.h"

#include <vector>

namespace ark {

void AdEventQueue::Post(double due, std::function<void()> delivery) {
  waiting_.emplace(std::make_pair(due, posted_++), std::move(delivery));
}

void AdEventQueue::DeliverDue(double now) {
  // Taken out before any runs: what they post goes to the next call.
  std::vector<std::function<void()>> due;
  while (!waiting_.empty() && waiting_.begin()->first.first <= now) {
    due.push_back(std::move(waiting_.begin()->second));
    waiting_.erase(waiting_.begin());
  }
  for (auto& delivery : due) delivery();
}

}  // namespace ark
