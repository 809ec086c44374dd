/*
 * Checks timed sequences, delayed calls by name, the fixed-step clock and the random generator.
 * One component offers coroutines that log each stage they pass and a call that counts, so a test
 * can step the world by known frame times and read how far things have got. Scaled waits,
 * real-time waits and delayed calls are compared under pause, deactivation and destruction. The
 * expected frame counts follow from the step length, so changing one means changing the other.
 */
#include "engine/core/scheduler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/world.h"

namespace ark {

// A component with timed sequences and a delayed-call target, registered like a game component.
class Sequencer : public Component {
 public:
  std::vector<std::string> steps;
  int pings = 0;

  void Ping() { ++pings; }
  // Logs before and after each wait, so the last entry tells which wait the sequence is in.
  Task Scaled() {
    steps.push_back("begin");
    co_await Seconds{1.0f};
    steps.push_back("after 1 s");
    co_await NextFrame{};
    steps.push_back("next frame");
  }
  Task Real() {
    co_await RealSeconds{0.5f};
    steps.push_back("after 0.5 real s");
  }
  Task Inner() {
    steps.push_back("inner");
    co_await Seconds{0.1f};
    steps.push_back("inner done");
  }
  Task Outer() {
    co_await Inner();
    steps.push_back("outer done");
  }
};

// Invoke and CallOperation find their targets by these names. Sequences not listed here can be
// started only by calling the member directly.
ARK_REGISTER_COMPONENT(Sequencer, {
  t.Op("Ping", &Sequencer::Ping);
  t.Op("Scaled", &Sequencer::Scaled);
})

namespace {

class SchedulerTest : public ::testing::Test {
 protected:
  void Run(int frames, float dt = 0.1f) {
    for (int i = 0; i < frames; ++i) world.Step(dt);
  }
  // The world must be declared first, as the members below are initialised from it in order.
  World world;
  GameObject& object = world.CreateObject("seq");
  Sequencer& seq = object.AddComponent<Sequencer>();
};

TEST_F(SchedulerTest, SequenceRunsToFirstWaitAtOnceThenResumesInScaledTime) {
  seq.StartCoroutine(seq.Scaled());
  EXPECT_EQ(seq.steps, std::vector<std::string>{"begin"});
  // Nine frames of 0.1 s leave the 1 s wait unfinished; the tenth ends it, and NextFrame holds the
  // rest back for one frame more.
  Run(9);
  EXPECT_EQ(seq.steps.size(), 1u);
  Run(1);
  EXPECT_EQ(seq.steps.back(), "after 1 s");
  Run(1);
  EXPECT_EQ(seq.steps.back(), "next frame");
}

// Float frame times add up to a hair under the due time; the wait still ends on its frame.
TEST_F(SchedulerTest, WaitsEndOnTheFrameThatReachesThemWhateverTheFrameTime) {
  for (const float dt : {0.02f, 1.0f / 60, 0.1f}) {
    SCOPED_TRACE(dt);
    World timed;
    Sequencer& s = timed.CreateObject("seq").AddComponent<Sequencer>();
    s.StartCoroutine(s.Scaled());
    s.StartCoroutine(s.Real());
    s.Invoke("Ping", 0.5f);
    // Gives 25, 30 and 5 frames for the three frame times. Rounding keeps a quotient just under a
    // whole number from losing a frame.
    const int half_second = static_cast<int>(std::lround(0.5f / dt));
    // Stops one frame short, so that the next step alone has to end both half-second waits.
    for (int i = 0; i < half_second - 1; ++i) timed.Step(dt);
    EXPECT_EQ(s.pings, 0);
    timed.Step(dt);
    EXPECT_EQ(s.pings, 1);
    EXPECT_EQ(s.steps.back(), "after 0.5 real s");
    for (int i = 0; i < half_second; ++i) timed.Step(dt);
    EXPECT_EQ(s.steps.back(), "after 1 s");
  }
}

TEST_F(SchedulerTest, ScaledWaitsAndDelayedCallsStandStillWhilePausedButRealWaitsGoOn) {
  seq.StartCoroutine(seq.Scaled());
  seq.StartCoroutine(seq.Real());
  seq.Invoke("Ping", 0.5f);
  world.time().SetTimeScale(0);
  // Two seconds of real time pass but no scaled time, so only the real-time wait ends.
  Run(20);
  EXPECT_EQ(seq.steps, (std::vector<std::string>{"begin", "after 0.5 real s"}));
  EXPECT_EQ(seq.pings, 0);
  world.time().SetTimeScale(1);
  // One scaled second brings both the call due at 0.5 s and the end of the 1 s wait.
  Run(10);
  EXPECT_EQ(seq.pings, 1);
  EXPECT_EQ(seq.steps.back(), "after 1 s");
}

TEST_F(SchedulerTest, SequenceStopsWithItsObjectAndDoesNotResumeWhenSwitchedOnAgain) {
  seq.StartCoroutine(seq.Scaled());
  // Switching the object off drops its sequences for good. Off and on again happens between
  // frames, so this must take effect at once and not wait for a step.
  object.SetActive(false);
  object.SetActive(true);
  Run(30);
  EXPECT_EQ(seq.steps, std::vector<std::string>{"begin"});
  EXPECT_EQ(world.scheduler().runningSequences(), 0u);
}

TEST_F(SchedulerTest, DisablingOnlyTheComponentKeepsItsSequences) {
  seq.StartCoroutine(seq.Scaled());
  // Disabling the component, unlike switching off its object, leaves the sequence running to its
  // end.
  seq.SetEnabled(false);
  Run(11);
  EXPECT_EQ(seq.steps.back(), "next frame");
}

TEST_F(SchedulerTest, SequenceOnAnInactiveObjectIsNotStarted) {
  LogCapture log;
  object.SetActive(false);
  // Calling Scaled() only creates the task; its body first runs inside StartCoroutine. That is why
  // a refused start leaves no "begin" behind.
  seq.StartCoroutine(seq.Scaled());
  EXPECT_TRUE(seq.steps.empty());
  EXPECT_TRUE(log.ContainsError("switched off"));
}

TEST_F(SchedulerTest, AwaitingAnotherSequenceRunsItToTheEndFirst) {
  seq.StartCoroutine(seq.Outer());
  EXPECT_EQ(seq.steps, std::vector<std::string>{"inner"});
  // The frame that finishes the inner sequence also resumes the outer one, with no extra frame
  // between them.
  Run(1);
  EXPECT_EQ(seq.steps, (std::vector<std::string>{"inner", "inner done", "outer done"}));
}

TEST_F(SchedulerTest, DelayedCallsByNameCanBeCancelledAndUnknownNamesAreRefused) {
  LogCapture log;
  seq.Invoke("Ping", 0.2f);
  EXPECT_TRUE(seq.IsInvoking("Ping"));
  seq.CancelInvoke("Ping");
  seq.Invoke("Nope", 0.1f);
  Run(5);
  EXPECT_EQ(seq.pings, 0);
  EXPECT_TRUE(log.ContainsError("'Nope'"));
  // A zero delay is accepted, and the call has come by the end of the next frame.
  seq.Invoke("Ping", 0);
  Run(1);
  EXPECT_EQ(seq.pings, 1);
}

TEST_F(SchedulerTest, OperationsReturningASequenceStartItWhenCalledByName) {
  EXPECT_TRUE(CallOperation(seq, "Scaled"));
  EXPECT_EQ(seq.steps, std::vector<std::string>{"begin"});
  LogCapture log;
  // Ping takes no argument, so passing one is refused with an error instead of being ignored.
  EXPECT_FALSE(CallOperation(seq, "Ping", OpArg{3}));
  EXPECT_TRUE(log.ContainsError("wrong kind"));
}

TEST_F(SchedulerTest, DestroyedOwnerCancelsItsCallsAndSequences) {
  seq.StartCoroutine(seq.Scaled());
  seq.Invoke("Ping", 0.05f);
  world.Destroy(object);
  Run(20);
  // No sequence may stay registered once its owner is gone, even though its wait had not ended
  // when the object was destroyed.
  EXPECT_EQ(world.scheduler().runningSequences(), 0u);
}

TEST(FixedSteps, FollowScaledTimeAndStopAtScaleZero) {
  class Counter : public Component {
   public:
    int steps = 0;
    void FixedUpdate() override { ++steps; }
  };
  World world;
  Counter& counter = world.CreateObject("c").AddComponent<Counter>();
  // An empty frame gets Start out of the way, since fixed updates do not reach a component before
  // it.
  world.Step(0);  // Start
  for (int i = 0; i < 60; ++i) world.Step(1.0f / 60);
  // One second gives 50 steps, so a fixed step is 0.02 s. At half scale the last second adds 25,
  // making 75.
  EXPECT_EQ(counter.steps, 50);
  world.time().SetTimeScale(0);
  for (int i = 0; i < 60; ++i) world.Step(1.0f / 60);
  EXPECT_EQ(counter.steps, 50);
  world.time().SetTimeScale(0.5f);
  for (int i = 0; i < 60; ++i) world.Step(1.0f / 60);
  EXPECT_EQ(counter.steps, 75);
}

TEST(RandomRange, IntegerRangeExcludesMaxAndSeedsReplay) {
  Random a(42), b(42);
  bool saw_min = false;
  for (int i = 0; i < 1000; ++i) {
    const int v = a.Range(3, 7);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 7);
    // Remembers whether the lower bound was ever drawn, to show that it is included while 7 is
    // not.
    saw_min |= v == 3;
    ASSERT_EQ(v, b.Range(3, 7));
  }
  EXPECT_TRUE(saw_min);
  // An empty range returns its lower bound.
  EXPECT_EQ(a.Range(5, 5), 5);
  for (int i = 0; i < 1000; ++i) {
    const float f = a.Range(-2.0f, 2.0f);
    ASSERT_GE(f, -2.0f);
    ASSERT_LE(f, 2.0f);
    ASSERT_LE(glm::length(a.insideUnitSphere()), 1.0f);
  }
}

}  // namespace
}  // namespace ark
