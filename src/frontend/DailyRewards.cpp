/*
 * Decides which calendar day can be claimed by comparing the running clock with the stored time of
 * the last claim. Start runs the coroutine that sets the clock, works out the available day and
 * only then tells the listeners. ClaimPrize announces the day, stores it with its time and calls
 * CheckRewards again, which closes the day just claimed. The preferences hold the lasting state;
 * `availableReward` and `lastReward` are recomputed from them.
 */
#include "frontend/DailyRewards.h"

#include <cmath>

#include "platform/game_object.h"
#include "platform/prefs.h"
#include "platform/registry.h"
#include "platform/world.h"

namespace ark {

Notification<int> DailyRewards::onClaimPrize;
DailyRewards* DailyRewards::registered = nullptr;

namespace {

constexpr const char* kLastRewardKey = "LastReward";
constexpr const char* kLastRewardTimeKey = "LastRewardTime";

// Cuts a time back to its minute: a claim at 10:15:42 is stored as 10:15:00, and the 24 hours run
// from there.
DateTime WithoutSeconds(const DateTime& time) {
  return time.AddSeconds(-time.Local().second);
}

}  // namespace

// Creates a calendar as the last resort, so the result is never null. Only Awake registers one,
// and only when `isSingleton` is set; otherwise each call searches the world again.
DailyRewards* DailyRewards::instance(World& world) {
  if (registered) return registered;
  if (DailyRewards* found = world.FindObjectOfType<DailyRewards>(true)) return found;
  return &world.CreateObject("DailyRewards").AddComponent<DailyRewards>();
}

void DailyRewards::Awake() {
  if (!isSingleton) return;
  if (registered && registered != this) {
    LogInfo("a calendar is already registered; this copy destroys its object");
    world().Destroy(gameObject());
    return;
  }
  registered = this;
  scenes().DontDestroyOnLoad(gameObject());
}

void DailyRewards::Start() {
  StartCoroutine(StartCalendar());
}

void DailyRewards::OnDestroy() {
  // A destroyed duplicate must not clear the pointer to the calendar that stays.
  if (registered == this) registered = nullptr;
}

Task DailyRewards::StartCalendar() {
  co_await InitializeDate();
  if (isErrorConnect) {
    onInitialize.Raise(true, errorMessage);
    co_return;
  }
  now = WithoutSeconds(now);
  // Runs before the announcement, because listeners read `availableReward` as soon as they are
  // told.
  CheckRewards();
  onInitialize.Raise(false, std::string());
}

void DailyRewards::ClaimPrize() {
  if (availableReward >= 1) {
    // Listeners run before the claim is stored, so during this call `lastReward` still holds the
    // day before.
    onClaimPrize.Raise(availableReward);
    PlayerPrefs::SetInt(kLastRewardKey, availableReward);
    PlayerPrefs::SetString(kLastRewardTimeKey,
                           FormatDateTime(WithoutSeconds(now), kRoundTripFormat));
  } else {
    LogError("Error! The player is trying to claim the same reward twice.");
  }
  CheckRewards();
}

const Reward* DailyRewards::GetReward(int day) const {
  if (day < 1 || day > static_cast<int>(rewards.size())) return nullptr;
  return &rewards[static_cast<std::size_t>(day - 1)];
}

// Deletes the stored keys only; `availableReward` and `lastReward` keep their values until the
// next CheckRewards.
void DailyRewards::Reset() {
  PlayerPrefs::DeleteKey(kLastRewardKey);
  PlayerPrefs::DeleteKey(kLastRewardTimeKey);
}

void DailyRewards::CheckRewards() {
  // Without a clock no day can be told apart from another, so none is claimable.
  if (!isInitialized) {
    availableReward = 0;
    return;
  }
  const std::string text = PlayerPrefs::GetString(kLastRewardTimeKey, "");
  lastReward = PlayerPrefs::GetInt(kLastRewardKey, 0);
  if (text.empty()) {
    availableReward = 1;
    return;
  }
  const std::optional<DateTime> claimed = StoredClaimTime(text);
  if (!claimed) {
    availableReward = 1;
    lastReward = 0;
    return;
  }
  lastRewardTime = *claimed;
  // A claim time after the clock (the device clock turned back) counts by its distance too.
  const double hours = std::abs(now.SecondsSince(lastRewardTime)) / 3600.0;
  // Counts whole 24-hour spans, not calendar dates. After 23 hours the result is 0 and nothing is
  // claimable, after 47 hours it is 1 and the next day opens, and from 48 hours on it is 2 or more
  // and the calendar starts over at day 1.
  const long long days = static_cast<long long>(hours / 24.0);
  if (days == 0) {
    availableReward = 0;
  } else if (days == 1) {
    // A stored day at or past the calendar's end starts it again.
    if (lastReward >= static_cast<int>(rewards.size())) {
      availableReward = 1;
      lastReward = 0;
    } else {
      availableReward = lastReward + 1;
      LogInfo("Player can claim prize " + std::to_string(availableReward));
    }
  } else {
    availableReward = 1;
    lastReward = 0;
    LogInfo("Prize reset ");
  }
}

std::optional<DateTime> DailyRewards::StoredClaimTime(const std::string& text) {
  std::string error;
  std::optional<DateTime> claimed = ParseDateTime(text, kRoundTripFormat, error);
  // CheckRewards runs again and again, so a damaged text is logged once and only a different one
  // is logged anew.
  if (!claimed && text != reported_damaged_time_) {
    reported_damaged_time_ = text;
    LogError(std::string("stored \"") + kLastRewardTimeKey + "\": " + error +
             "; the calendar counts as never claimed");
  }
  return claimed;
}

ARK_REGISTER_COMPONENT(DailyRewards, {
  t.Base<DailyRewardsCore>();
  t.Field("rewards", &DailyRewards::rewards);
  t.Field("availableReward", &DailyRewards::availableReward);
  t.Field("lastReward", &DailyRewards::lastReward);
  t.Field("keepOpen", &DailyRewards::keepOpen);
  t.Op("ClaimPrize", &DailyRewards::ClaimPrize);
  t.Op("Reset", &DailyRewards::Reset);
  t.Op("CheckRewards", &DailyRewards::CheckRewards);
})

}  // namespace ark
