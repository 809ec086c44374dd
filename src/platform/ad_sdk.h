#pragma once
// The ad-mediation kit for rewarded videos. Class-level: the game calls it without holding an
// instance. Behind it is a simulated ad network: loads answer after a latency with a fill
// rate or a fixed pattern of outcomes, and a shown video is a full-screen panel with a
// countdown and a close button.
//
// Threads and timing: every handler is called on the frame thread, inside World::Step of the
// attached world, never from inside the call that caused it (Load, Show, Initialize). The
// network's clock is the world's unscaled time, so loads and videos go on while the game is
// paused (time scale 0).
//
// Order of events for one showing: displayed (then revenue paid), or display failed; then, when
// the video was watched to its end, received reward and hidden in the order the simulation
// says; when it was closed early, hidden alone.

#include <cstdint>
#include <functional>
#include <string>

namespace ark {

class World;

enum class AdError {
  None,
  NoFill,          ///< the network had no advert for this load
  NotInitialized,  ///< Initialize was not called, or it failed
  AlreadyLoading,  ///< a load for this unit is under way; that one will answer
  NotReady,        ///< show asked for with no loaded advert
  AlreadyShowing,  ///< another advert is on screen
  DisplayFailed,   ///< the loaded advert could not be played (it is used up)
};

/// What a handler receives with the ad unit identifier.
struct AdInfo {
  std::string ad_unit_id;
  std::string network_name;
  double revenue = 0;  ///< revenue paid: [Units: USD]
  AdError error = AdError::None;
  std::string error_message;  ///< load failed and display failed
  std::string reward_label;   ///< received reward
  int reward_amount = 0;
};

struct SdkConfiguration {
  bool initialized = false;  ///< false when initialisation failed (see the log)
};

enum class RewardedAdEvent {
  Loaded,
  LoadFailed,
  Displayed,
  Clicked,
  RevenuePaid,
  Hidden,
  DisplayFailed,
  ReceivedReward
};

/// Which of received reward and hidden comes first after a video watched to its end.
enum class RewardOrder { RewardThenHidden, HiddenThenReward };

/// The simulated network's behaviour. Patterns are read one character per request, cyclically:
/// '+' succeeds, '-' fails.
struct AdSimulation {
  /// From Initialize to the initialised handlers. [Units: s] [Limit: >= 0]
  float init_seconds = 0.5f;
  /// From a load to its answer. [Units: s] [Limit: >= 0]
  float load_seconds = 1.0f;
  /// Share of loads that fill when there is no load pattern. [Limit: 0..1]
  float fill_rate = 1.0f;
  /// Fill ('+') or no fill ('-') of successive loads; empty = draws against fill_rate.
  std::string load_pattern;
  /// Shown ('+') or display failed ('-') for successive shows; empty = always shown.
  std::string display_pattern;
  /// Length of a video. [Units: s] [Limit: > 0]
  float video_seconds = 5.0f;
  RewardOrder reward_order = RewardOrder::RewardThenHidden;
  /// Paid per display. [Units: USD] [Limit: >= 0]
  double revenue = 0.01;
  /// Seed of the fill-rate draws, so that runs replay.
  std::uint32_t seed = 1;
};

class AdSdk {
 public:
  using InitializedHandler = std::function<void(const SdkConfiguration&)>;
  using EventHandler = std::function<void(const std::string& ad_unit_id, const AdInfo& info)>;

  /// The world whose frames deliver events and show the video panel; the host attaches it
  /// before the first scene loads. Requests made while no world is attached are refused with
  /// an error line.
  static void AttachWorld(World& world);

  static void AddInitializedHandler(InitializedHandler handler);
  /// Taken before Initialize; the build settings' key is used when none was set.
  static void SetSdkKey(std::string key);
  static void SetUserId(std::string user_id);
  /// Checks the key's form (86 letters, digits, '-' or '_'); a malformed key fails the
  /// initialisation (the key itself is never written to the log). Rewarded calls may follow
  /// at once; the initialised handlers are called later.
  static void Initialize();
  static bool initialized();

  /// Handlers stay registered until Reset; several may be added for one event.
  static void AddRewardedAdHandler(RewardedAdEvent event, EventHandler handler);
  /// Exactly one of loaded or load failed follows.
  static void LoadRewardedAd(const std::string& ad_unit_id);
  static bool IsRewardedAdReady(const std::string& ad_unit_id);
  /// Displayed or display failed follows; showing uses the loaded advert up.
  static void ShowRewardedAd(const std::string& ad_unit_id);
  /// A screen listing the SDK's and each unit's state; without a window the lines are logged.
  static void ShowMediationDebugger();

  /// Refused, with an error line naming the field, when a value is out of its limits.
  static bool SetSimulation(const AdSimulation& simulation);
  static const AdSimulation& simulation();
  /// Forgets everything: handlers, key, units, queued events, the attached world (tests).
  static void Reset();
};

}  // namespace ark
