// Rewarded adverts of the simulated network: loading, readiness and showing.

#include "kits/ad_sdk_state.h"
#include "kits/video_panel.h"
#include "platform/ad_sdk.h"

namespace ark {
namespace {

// Ends a load once its latency has passed. It runs from the event queue, so it may call the
// handlers directly instead of posting another event.
void AnswerLoad(const std::string& unit, bool filled) {
  AdSdkState& s = AdState();
  AdUnit& u = s.units[unit];
  // The state changes before the handlers run, so a Loaded handler can show the advert at once and
  // a LoadFailed handler can ask for a new load.
  u.state = filled ? AdUnitState::Ready : AdUnitState::Empty;
  if (!filled) {
    DispatchAdEvent(RewardedAdEvent::LoadFailed, unit,
                    AdFailure(unit, AdError::NoFill, "no advert to fill the request"));
    return;
  }
  ++u.fills;
  DispatchAdEvent(RewardedAdEvent::Loaded, unit, AdInfoFor(unit));
}

// Turns the end of a video into events; only a video watched to its end earns the reward, and a
// Hidden event is posted either way.
void PostVideoEnd(const std::string& unit, std::uint64_t serial, bool watched) {
  AdSdkState& s = AdState();
  // Ignores an end reported twice or by a video that is no longer the current one. The world is
  // needed too, because posting reads its clock.
  if (s.showing != serial || !s.world) return;
  // Cleared before the events go out, so a Hidden handler can start the next show without being
  // refused.
  s.showing = 0;
  if (!watched) {
    PostAdEvent(RewardedAdEvent::Hidden, unit, AdInfoFor(unit));
    return;
  }
  AdInfo reward = AdInfoFor(unit);
  reward.reward_label = "reward";
  reward.reward_amount = 1;
  // Events due at the same time are delivered in posting order, so the order of these calls is the
  // order the game sees.
  if (s.simulation.reward_order == RewardOrder::RewardThenHidden) {
    PostAdEvent(RewardedAdEvent::ReceivedReward, unit, reward);
    PostAdEvent(RewardedAdEvent::Hidden, unit, AdInfoFor(unit));
  } else {
    PostAdEvent(RewardedAdEvent::Hidden, unit, AdInfoFor(unit));
    PostAdEvent(RewardedAdEvent::ReceivedReward, unit, reward);
  }
}

// The reason a show cannot start, or AdError::None.
AdError ShowRefusal(const AdUnit& unit) {
  // Tested first, so a show asked for during a video reports AlreadyShowing even if the unit has
  // no advert either.
  if (AdState().showing != 0) return AdError::AlreadyShowing;
  if (unit.state != AdUnitState::Ready) return AdError::NotReady;
  return AdError::None;
}

void OpenVideo(const std::string& unit) {
  AdSdkState& s = AdState();
  // Counting up before use makes the first serial 1, which keeps 0 free to mean that no video is
  // showing.
  const std::uint64_t serial = ++s.shows_started;
  s.showing = serial;
  VideoPanel::Open(
      *s.world, s.simulation.video_seconds,
      [unit, serial](bool watched) { PostVideoEnd(unit, serial, watched); },
      [unit] { PostAdEvent(RewardedAdEvent::Clicked, unit, AdInfoFor(unit)); });
  PostAdEvent(RewardedAdEvent::Displayed, unit, AdInfoFor(unit));
  AdInfo paid = AdInfoFor(unit);
  paid.revenue = s.simulation.revenue;
  PostAdEvent(RewardedAdEvent::RevenuePaid, unit, paid);
}

}  // namespace

void AdSdk::LoadRewardedAd(const std::string& unit) {
  if (!AdWorldAttached("load a rewarded advert for '" + unit + "'")) return;
  AdSdkState& s = AdState();
  AdUnit& u = s.units[unit];
  // Counts every request made with a world attached, including those refused below.
  ++u.loads;
  // Starting is not refused: a load asked for while initialisation is under way takes its normal
  // course.
  if (s.phase == AdSdkPhase::NotStarted || s.phase == AdSdkPhase::Failed) {
    PostAdEvent(RewardedAdEvent::LoadFailed, unit,
                AdFailure(unit, AdError::NotInitialized, "the SDK is not initialised"));
  } else if (u.state == AdUnitState::Loading) {
    PostAdEvent(RewardedAdEvent::LoadFailed, unit,
                AdFailure(unit, AdError::AlreadyLoading, "a load for this unit is under way"));
  } else if (u.state == AdUnitState::Ready) {
    // The advert already held is announced again; no outcome is drawn and `fills` stays as it is.
    PostAdEvent(RewardedAdEvent::Loaded, unit, AdInfoFor(unit));
  } else {
    u.state = AdUnitState::Loading;
    // Drawn at the request, not at the answer, so the pattern follows the order of requests. With
    // "--+" the third accepted load is the one that fills.
    const bool filled = s.load_plan.Next();
    s.events.Post(AdNow() + s.simulation.load_seconds,
                  [unit, filled] { AnswerLoad(unit, filled); });
  }
}

bool AdSdk::IsRewardedAdReady(const std::string& unit) {
  // Looked up with find, because operator[] would create the unit and list it in the debugger just
  // for being asked about.
  const AdSdkState& s = AdState();
  const auto it = s.units.find(unit);
  return it != s.units.end() && it->second.state == AdUnitState::Ready;
}

void AdSdk::ShowRewardedAd(const std::string& unit) {
  if (!AdWorldAttached("show a rewarded advert for '" + unit + "'")) return;
  AdSdkState& s = AdState();
  AdUnit& u = s.units[unit];
  if (const AdError refusal = ShowRefusal(u); refusal != AdError::None) {
    PostAdEvent(RewardedAdEvent::DisplayFailed, unit,
                AdFailure(unit, refusal,
                          refusal == AdError::NotReady ? "no advert is loaded for this unit"
                                                       : "another advert is on screen"));
    return;
  }
  u.state = AdUnitState::Empty;  // a shown advert is used up, whether it plays or not
  ++u.shows;
  // Only shows that passed the refusal check use up a step of the display pattern.
  if (!s.display_plan.Next()) {
    PostAdEvent(RewardedAdEvent::DisplayFailed, unit,
                AdFailure(unit, AdError::DisplayFailed, "the advert could not be played"));
    return;
  }
  OpenVideo(unit);
}

}  // namespace ark
