#pragma once

#include <optional>
#include <string>
#include <vector>

#include "frontend/DailyRewardsCore.h"
#include "frontend/Reward.h"

namespace ark {

class World;

/// The daily-reward calendar: a prize per day, claimable once a day on consecutive days. It
/// remembers the last claimed day and when it was claimed ("LastReward", "LastRewardTime"),
/// works out which day can be claimed by its own clock, and announces each claim through
/// `onClaimPrize`; whoever listens grants the prize.
class DailyRewards : public DailyRewardsCore {
 public:
  std::vector<Reward> rewards;  ///< the calendar: day n is entry n - 1
  DateTime lastRewardTime;      ///< time of the last claim, as stored
  int availableReward = 0;      ///< the day that can be claimed now; 0 = none
  int lastReward = 0;           ///< the last day claimed; 0 = none since the start or a reset
  bool keepOpen = true;         ///< the panel stays open after its prize view is closed
  /// Raised with the claimed day.
  static Notification<int> onClaimPrize;

  /// The registered calendar; when there is none, a calendar on a new object of `world`.
  static DailyRewards* instance(World& world);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  /// Claims the day that is available now, if any.
  void ClaimPrize();
  /// The prize of `day` (1 .. number of entries); nullptr for another day.
  const Reward* GetReward(int day) const;
  /// Forgets the last claim, so the calendar starts again at day 1.
  void Reset();
  /// Works out `availableReward` from the stored last claim and the clock.
  void CheckRewards();

 private:
  static DailyRewards* registered;

  /// Sets the clock, then announces the calendar through `onInitialize`.
  Task StartCalendar();
  /// The stored claim time, or nullopt (with one error line per damaged text) when unreadable.
  std::optional<DateTime> StoredClaimTime(const std::string& text);

  std::string reported_damaged_time_;
};

}  // namespace ark
