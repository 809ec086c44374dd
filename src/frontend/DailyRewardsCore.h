#pragma once

#include <string>

#include "frontend/WorldClock.h"
#include "platform/component.h"
#include "platform/date_time.h"
#include "platform/notification.h"

namespace ark {

/// The daily-reward calendar's clock: taken once from a world-clock service (or from the device
/// when the service is not used), then run on by unscaled frame time, so neither pausing the
/// game nor turning the device clock changes it.
class DailyRewardsCore : public Component {
 public:
  DailyRewardsCore();

  /// The calendar's object survives scene loads and a second calendar destroys its own object.
  bool isSingleton = true;
  /// Where the clock is fetched; the build's world-clock address unless the scene says otherwise.
  std::string worldClockUrl;
  /// Exact format of the answer's `currentDateTime`.
  std::string worldClockFMT{kWorldClockFormat};
  /// False: the device clock is used and the service is never asked.
  bool useWorldClockApi = true;
  WorldClock worldClock;        ///< the service's last answer
  std::string errorMessage;     ///< the error of the last failed attempt
  bool isErrorConnect = false;  ///< every attempt to reach the service failed
  DateTime now;                 ///< the calendar's clock
  int maxRetries = 3;           ///< further attempts after a failed one
  int connectrionRetries = 0;   ///< attempts made so far after the first
  /// Raised once the clock is set (error false) or has failed (error true, with the error).
  static Notification<bool, const std::string&> onInitialize;
  bool isInitialized = false;  ///< `now` has a value and runs

  void Update() override;

  /// Sets `now` from the service, with up to `maxRetries` further attempts, or from the device.
  Task InitializeDate();

 private:
  /// Sets `now` from an answer of the service; the reason when the answer is unusable.
  std::string ReadClock(const std::string& answer);
};

}  // namespace ark
