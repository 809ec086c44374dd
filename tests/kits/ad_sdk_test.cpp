/*
 * Exercises a simulated rewarded-advert network through its static interface, with a World stepped
 * by hand so that latencies pass in frames. The fixture resets the SDK, attaches the world, sets
 * short latencies and registers a recording handler for the events. A test then starts the SDK,
 * makes requests, runs some frames and compares the recorded names and errors with an expected
 * sequence. The SDK's state is static and outlives a test, so it is reset on both sides of each
 * one.
 */
#include "platform/ad_sdk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/button.h"
#include "platform/log.h"
#include "platform/text.h"
#include "platform/world.h"

namespace ark {
namespace {

const std::string kUnit = "rewarded-unit";
// 86 characters is the accepted length; the malformed-key test tries 85 and 87 on either side of
// it.
const std::string kKey(86, 'k');

// The table is indexed by the enumerator's numeric value, so its order must match the enum's. An
// event added to the enum needs an entry at the same position.
const char* Name(RewardedAdEvent event) {
  static const char* names[] = {"Loaded",      "LoadFailed", "Displayed",     "Clicked",
                                "RevenuePaid", "Hidden",     "DisplayFailed", "ReceivedReward"};
  return names[static_cast<int>(event)];
}

class AdSdkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AdSdk::Reset();
    AdSdk::AttachWorld(world);
    AdSimulation sim;
    sim.init_seconds = 0.1f;
    sim.load_seconds = 0.3f;
    sim.video_seconds = 1.0f;
    ASSERT_TRUE(AdSdk::SetSimulation(sim));
    // Counts through the enum's values, which relies on them being contiguous from 0 with
    // ReceivedReward last. An event added after it would go unrecorded until this bound moves.
    for (int e = 0; e <= static_cast<int>(RewardedAdEvent::ReceivedReward); ++e) {
      const auto event = static_cast<RewardedAdEvent>(e);
      AdSdk::AddRewardedAdHandler(
          event, [this, event](const std::string& unit, const AdInfo& info) {
            // Answers must come while the world is stepping, not from inside the SDK call that
            // asked for them; this checks it for every recorded event.
            EXPECT_TRUE(world.inFrame()) << Name(event) << " arrived outside a frame";
            EXPECT_EQ(unit, info.ad_unit_id);
            events.push_back(Name(event));
            // Pushed together with the name, so errors[i] belongs to events[i]; events without a
            // failure record AdError::None.
            errors.push_back(info.error);
          });
    }
  }
  // The handlers registered in SetUp capture this fixture, so the SDK is reset before the
  // fixture's members go away.
  void TearDown() override { AdSdk::Reset(); }

  // Returns before initialisation is answered: that takes init_seconds of stepped frames, so a
  // test that needs the result must call Run afterwards.
  void Start(const std::string& key = kKey) {
    AdSdk::SetSdkKey(key);
    AdSdk::SetUserId("USER_ID");
    AdSdk::Initialize();
  }
  // Edits a copy of the current settings and submits it whole, so fields the change leaves alone
  // keep their values. The parameter is a plain function pointer, so only lambdas without captures
  // fit. A refused setting fails the test but returns only from this helper.
  void Simulate(void (*change)(AdSimulation&)) {
    AdSimulation sim = AdSdk::simulation();
    change(sim);
    ASSERT_TRUE(AdSdk::SetSimulation(sim));
  }
  void Run(float seconds) {
    // The small tolerance absorbs the rounding of repeated additions, which could otherwise add a
    // frame: Run(0.4f) takes 20 steps of 0.02.
    for (float t = 0; t < seconds - 1e-4f; t += 0.02f) world.Step(0.02f);
  }
  // Runs 0.4 s to get past the 0.3 s load latency, then clears both records so that a test
  // compares only what follows the load.
  void LoadReady() {
    AdSdk::LoadRewardedAd(kUnit);
    Run(0.4f);
    ASSERT_TRUE(AdSdk::IsRewardedAdReady(kUnit));
    events.clear();
    errors.clear();
  }
  // Looked up by name on each call, so null means that no video is on screen at that moment.
  GameObject* Panel() const { return world.Find("Rewarded Video"); }

  World world;
  LogCapture log;
  std::vector<std::string> events;
  std::vector<AdError> errors;
};

using Events = std::vector<std::string>;

TEST_F(AdSdkTest, LoadIsAnsweredAfterItsLatencyEvenWhilePaused) {
  Start();
  world.time().SetTimeScale(0);  // the network runs on unscaled time
  // Requested straight after Initialize, before the 0.1 s initialisation has been answered; such a
  // request is accepted, unlike one made before Initialize.
  AdSdk::LoadRewardedAd(kUnit);
  EXPECT_TRUE(events.empty());
  Run(0.2f);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(AdSdk::IsRewardedAdReady(kUnit));
  // Brings the total to 0.4 s, past the 0.3 s latency that the first 0.2 s had not reached.
  Run(0.2f);
  EXPECT_EQ(events, Events{"Loaded"});
  EXPECT_TRUE(AdSdk::IsRewardedAdReady(kUnit));
  EXPECT_TRUE(AdSdk::initialized());
}

TEST_F(AdSdkTest, LoadFailuresFollowThePatternOrTheFillRate) {
  Start();
  // One character per load: two failures, then a fill. The fourth load is past the pattern's end
  // and finds an advert already ready, and is still answered with Loaded.
  Simulate([](AdSimulation& s) { s.load_pattern = "--+"; });
  for (int i = 0; i < 4; ++i) {
    AdSdk::LoadRewardedAd(kUnit);
    Run(0.4f);
  }
  EXPECT_EQ(events, (Events{"LoadFailed", "LoadFailed", "Loaded", "Loaded"}));
  EXPECT_EQ(errors[0], AdError::NoFill);

  events.clear();
  Simulate([](AdSimulation& s) {
    s.load_pattern.clear();
    s.fill_rate = 0.5f;
  });
  for (int i = 0; i < 20; ++i) {
    AdSdk::LoadRewardedAd(kUnit);
    Run(0.4f);
    if (AdSdk::IsRewardedAdReady(kUnit)) AdSdk::ShowRewardedAd(kUnit);  // uses it up
    // Outlasts the 1 s video, so the next round starts with nothing on screen and nothing loaded.
    Run(1.2f);
  }
  const auto filled = std::count(events.begin(), events.end(), "Loaded");
  const auto unfilled = std::count(events.begin(), events.end(), "LoadFailed");
  // Every request gets exactly one answer. At a fill rate of 0.5 about 10 of each are expected, so
  // the bounds below are loose enough for an uneven run but catch a rate that is ignored.
  EXPECT_EQ(filled + unfilled, 20);
  EXPECT_GT(filled, 3);
  EXPECT_GT(unfilled, 3);
}

TEST_F(AdSdkTest, RequestsOutOfTurnAreAnsweredWithAFailure) {
  AdSdk::LoadRewardedAd(kUnit);  // not initialised
  Run(0.04f);
  Start();
  AdSdk::ShowRewardedAd(kUnit);  // nothing loaded
  AdSdk::LoadRewardedAd(kUnit);
  AdSdk::LoadRewardedAd(kUnit);  // already loading
  Run(0.4f);
  // Refusals do not wait for the load latency, so the second load's AlreadyLoading failure arrives
  // ahead of the first load's Loaded.
  EXPECT_EQ(events, (Events{"LoadFailed", "DisplayFailed", "LoadFailed", "Loaded"}));
  EXPECT_EQ(errors, (std::vector<AdError>{AdError::NotInitialized, AdError::NotReady,
                                          AdError::AlreadyLoading, AdError::None}));
  EXPECT_EQ(Panel(), nullptr);
}

class AdRewardOrderTest : public AdSdkTest, public ::testing::WithParamInterface<RewardOrder> {};

TEST_P(AdRewardOrderTest, VideoWatchedToTheEndRewardsAndHidesInTheChosenOrder) {
  Start();
  Simulate([](AdSimulation& s) { s.reward_order = GetParam(); });
  LoadReady();
  AdSdk::ShowRewardedAd(kUnit);
  EXPECT_FALSE(AdSdk::IsRewardedAdReady(kUnit));  // used up at once
  EXPECT_TRUE(events.empty());                    // nothing from inside the call
  ASSERT_NE(Panel(), nullptr);
  Run(0.1f);
  EXPECT_EQ(events, (Events{"Displayed", "RevenuePaid"}));
  const Text* countdown = world.Find("Rewarded Video/Countdown")->GetComponent<Text>();
  // About 0.9 s of the 1 s video is left here and must read as 1, not 0.
  EXPECT_EQ(countdown->text, "Video ends in 1");

  // Takes the total to 1.1 s, just past the video's end.
  Run(1.0f);
  const Events rewarded = GetParam() == RewardOrder::RewardThenHidden
                              ? Events{"Displayed", "RevenuePaid", "ReceivedReward", "Hidden"}
                              : Events{"Displayed", "RevenuePaid", "Hidden", "ReceivedReward"};
  EXPECT_EQ(events, rewarded);
  EXPECT_EQ(Panel(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(BothOrders, AdRewardOrderTest,
                         ::testing::Values(RewardOrder::RewardThenHidden,
                                           RewardOrder::HiddenThenReward),
                         [](const auto& info) {
                           return info.param == RewardOrder::RewardThenHidden ? "RewardThenHidden"
                                                                              : "HiddenThenReward";
                         });

TEST_F(AdSdkTest, ClosingEarlyHidesWithoutReward) {
  Start();
  LoadReady();
  AdSdk::ShowRewardedAd(kUnit);
  Run(0.1f);
  ASSERT_TRUE(world.Find("Rewarded Video/Video")->GetComponent<Button>()->Press());
  ASSERT_TRUE(world.Find("Rewarded Video/Close")->GetComponent<Button>()->Press());
  // Longer than the whole video, so a reward that was still scheduled after the early close would
  // show up here.
  Run(2.0f);
  EXPECT_EQ(events, (Events{"Displayed", "RevenuePaid", "Clicked", "Hidden"}));
  EXPECT_EQ(Panel(), nullptr);
}

TEST_F(AdSdkTest, VideoOutlivesASceneLoadAndADestroyedPanelCountsAsClosed) {
  Start();
  LoadReady();
  AdSdk::ShowRewardedAd(kUnit);
  // The panel has to survive the clearing of the scene, and the video goes on playing.
  world.ClearScene();
  ASSERT_NE(Panel(), nullptr);
  Run(0.1f);
  // Only 0.1 s of the video has run, so losing the panel counts as an early close: Hidden arrives
  // without ReceivedReward.
  world.Destroy(*Panel());
  Run(2.0f);
  EXPECT_EQ(events, (Events{"Displayed", "RevenuePaid", "Hidden"}));
  AdSdk::LoadRewardedAd(kUnit);  // the network takes requests again
  Run(0.4f);
  EXPECT_TRUE(AdSdk::IsRewardedAdReady(kUnit));
}

TEST_F(AdSdkTest, DisplayFailureUsesTheAdvertUpAndOpensNoPanel) {
  Start();
  // The first show fails and the second succeeds. The failed one still spends the advert, which is
  // why LoadReady is called again below.
  Simulate([](AdSimulation& s) { s.display_pattern = "-+"; });
  LoadReady();
  AdSdk::ShowRewardedAd(kUnit);
  EXPECT_EQ(Panel(), nullptr);
  EXPECT_FALSE(AdSdk::IsRewardedAdReady(kUnit));
  Run(0.1f);
  EXPECT_EQ(events, Events{"DisplayFailed"});
  EXPECT_EQ(errors, std::vector<AdError>{AdError::DisplayFailed});

  LoadReady();
  AdSdk::ShowRewardedAd(kUnit);
  AdSdk::ShowRewardedAd(kUnit);  // while the first is on screen
  Run(0.1f);
  EXPECT_EQ(events, (Events{"Displayed", "RevenuePaid", "DisplayFailed"}));
  // The first show had already used the advert up, yet the reason given is AlreadyShowing rather
  // than NotReady.
  EXPECT_EQ(errors[2], AdError::AlreadyShowing);
}

TEST_F(AdSdkTest, HandlerThatLoadsAgainIsAnsweredInALaterFrame) {
  Start();
  AdSdk::AddRewardedAdHandler(RewardedAdEvent::Hidden, [](const std::string& unit, const AdInfo&) {
    AdSdk::LoadRewardedAd(unit);
    EXPECT_FALSE(AdSdk::IsRewardedAdReady(unit));
  });
  LoadReady();
  AdSdk::ShowRewardedAd(kUnit);
  // The video hides at about 1.0 s and the handler's new load needs 0.3 s more, so at 1.2 s it is
  // still pending; the next 0.4 s completes it.
  Run(1.2f);
  EXPECT_FALSE(AdSdk::IsRewardedAdReady(kUnit));
  Run(0.4f);
  EXPECT_TRUE(AdSdk::IsRewardedAdReady(kUnit));
  EXPECT_EQ(events.back(), "Loaded");
}

TEST_F(AdSdkTest, MalformedKeyFailsInitialisationWithoutLoggingTheKey) {
  // Empty, one short, one long, then two of the right length with a character that is not allowed:
  // 85 + 1 and 40 + 1 + 45 both make 86.
  const std::vector<std::string> malformed = {"", std::string(85, 'a'), std::string(87, 'a'),
                                              std::string(85, 'a') + "!",
                                              std::string(40, 'b') + " " + std::string(45, 'b')};
  for (const std::string& key : malformed) {
    SCOPED_TRACE(key.size());
    AdSdk::Reset();
    AdSdk::AttachWorld(world);
    std::vector<bool> configured;
    AdSdk::AddInitializedHandler(
        [&](const SdkConfiguration& c) { configured.push_back(c.initialized); });
    // Drops the previous key's error, so the check below can only be met by this key.
    log.Clear();
    Simulate([](AdSimulation& s) { s.init_seconds = 0.1f; });
    Start(key);
    ASSERT_TRUE(log.ContainsError("SDK key"));
    // Searching for the first 20 characters also catches a key logged in part. The empty key is
    // exempt below because an empty string is found in every line.
    const std::string fragment = key.substr(0, 20);
    for (const auto& line : log.Lines())
      EXPECT_TRUE(fragment.empty() || line.text.find(fragment) == std::string::npos) << line.text;
    Run(0.2f);
    // The handler is told once, with false; a failed initialisation is reported rather than left
    // silent.
    EXPECT_EQ(configured, std::vector<bool>{false});
    EXPECT_FALSE(AdSdk::initialized());
  }
}

TEST_F(AdSdkTest, WellFormedKeyFromTheSettingsInitialisesAndIsNeverLogged) {
  std::vector<bool> configured;
  AdSdk::AddInitializedHandler(
      [&](const SdkConfiguration& c) { configured.push_back(c.initialized); });
  // 14 + 72 = 86 characters, covering both letter cases, digits, '-' and '_'.
  const std::string key = "Ab-_0123456789" + std::string(72, 'z');
  Start(key);
  EXPECT_TRUE(configured.empty());  // not from inside Initialize
  Run(0.2f);
  EXPECT_EQ(configured, std::vector<bool>{true});
  LoadReady();
  AdSdk::ShowMediationDebugger();  // headless: its lines are logged
  EXPECT_TRUE(log.Contains("Unit 'rewarded-unit': ready"));
  EXPECT_TRUE(log.Contains("User id: USER_ID"));
  EXPECT_NE(world.Find("Mediation Debugger"), nullptr);
  for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find(key), std::string::npos);
}

TEST_F(AdSdkTest, SimulationOutsideItsLimitsIsRefused) {
  AdSimulation sim;
  sim.fill_rate = 1.5f;
  EXPECT_FALSE(AdSdk::SetSimulation(sim));
  // Back to defaults, so the next refusal can only come from the pattern, where 'x' is neither '+'
  // nor '-'.
  sim = {};
  sim.load_pattern = "+x";
  EXPECT_FALSE(AdSdk::SetSimulation(sim));
  EXPECT_TRUE(log.ContainsError("load_pattern"));
  EXPECT_EQ(AdSdk::simulation().load_seconds, 0.3f);  // the fixture's settings stay
}

}  // namespace
}  // namespace ark
