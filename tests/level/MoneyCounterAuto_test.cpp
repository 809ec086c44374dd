/*
 * Runs a reward counter frame by frame in a headless world and checks the figures and ticks it
 * produces. The fixture puts the counter and its audio source on one panel and the label on a
 * child. Tests set the counter's public fields first, then call UpdateScore, then step the world,
 * because the count advances only with frames.
 */
#include "level/MoneyCounterAuto.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/text.h"
#include "platform/world.h"

namespace ark {
namespace {

AudioClip Tick() {
  AudioClipData data;
  data.name = "tick";
  data.frequency = 1000;
  data.samples.assign(100, 0.1f);
  return AudioClip::FromData(std::move(data));
}

class MoneyCounterAutoTest : public testing::Test {
 protected:
  MoneyCounterAutoTest() {
    GameObject& label = world.CreateObject("Amount", &panel.transform());
    text = &label.AddComponent<Text>();
    source = &panel.AddComponent<AudioSource>();
    source->playOnAwake = false;
    counter = &panel.AddComponent<MoneyCounterAuto>();
    counter->numOfiteration = 4;
    counter->rate = 0.1f;
    counter->coinsSource = source;
    counter->coinsCountSound = Tick();
    counter->rewradMoneyText = {text};
  }
  // The figures the label shows, each change once, over `seconds` of frames.
  std::vector<std::string> Watch(float seconds) {
    std::vector<std::string> shown{text->text};
    // Adding 0.5 rounds to the nearest whole frame, so 1.5 s gives 75 frames even if the float
    // quotient falls just under 75.
    for (int i = 0; i < static_cast<int>(seconds / 0.02f + 0.5f); ++i) {
      world.Step(0.02f);
      if (text->text != shown.back()) shown.push_back(text->text);
    }
    return shown;
  }

  World world;
  GameObject& panel = world.CreateObject("CongratsPanel");
  Text* text = nullptr;
  AudioSource* source = nullptr;
  MoneyCounterAuto* counter = nullptr;
};

TEST_F(MoneyCounterAutoTest, CountsInEqualStepsAndAddsTheRestAtTheEnd) {
  struct Case {
    int amount;
    int steps;
    std::vector<std::string> shown;
  };
  // The step is the amount divided by the step count, truncated toward zero: 10 / 4 gives 2, four
  // steps reach 8, and the rest brings 10. For 3 / 5 the step is 0, so only the final correction
  // shows.
  const std::vector<Case> cases = {
      {10, 4, {"0", "2", "4", "6", "8", "10"}},
      {-10, 4, {"0", "-2", "-4", "-6", "-8", "-10"}},
      {12, 4, {"0", "3", "6", "9", "12"}},
      {3, 5, {"0", "3"}},
  };
  for (const Case& c : cases) {
    counter->numOfiteration = c.steps;
    counter->UpdateScore(c.amount);
    EXPECT_EQ(Watch(1.5f), c.shown) << "amount " << c.amount;
    EXPECT_EQ(counter->reward, c.amount);
    EXPECT_TRUE(counter->addCointList.empty());
  }
}

TEST_F(MoneyCounterAutoTest, TicksOncePerStepAndCutsTheTicksAtTheEnd) {
  // Headless, one-shots never finish on their own: the source holds every tick until stopped.
  counter->UpdateScore(100);
  Watch(0.1f);
  EXPECT_EQ(source->playingOneShots(), 0);  // the count starts 0.2 s after the call
  EXPECT_EQ(text->text, "0");
  // 0.45 s have now passed, so the steps at 0.2, 0.3 and 0.4 s have run: three ticks and 3 * 25 =
  // 75.
  Watch(0.35f);
  EXPECT_EQ(source->playingOneShots(), 3);
  EXPECT_EQ(text->text, "75");
  Watch(0.5f);
  EXPECT_EQ(text->text, "100");
  EXPECT_EQ(source->playingOneShots(), 0);
}

TEST_F(MoneyCounterAutoTest, StandsStillWhileTimeIsStopped) {
  world.time().SetTimeScale(0);  // a paused panel behind: the count restarts the clock
  counter->UpdateScore(40);
  EXPECT_FLOAT_EQ(world.time().timeScale(), 1);
  // Twelve frames make 0.24 s, past the first step but short of the second at 0.3 s.
  for (int i = 0; i < 12; ++i) world.Step(0.02f);  // first step shown at 0.2 s
  ASSERT_EQ(text->text, "10");
  world.time().SetTimeScale(0);
  EXPECT_EQ(Watch(5), std::vector<std::string>{"10"});
  world.time().SetTimeScale(1);
  EXPECT_EQ(Watch(1).back(), "40");
}

TEST_F(MoneyCounterAutoTest, FewerThanOneStepIsLoggedAndCountsInOne) {
  LogCapture log;
  counter->numOfiteration = 0;
  counter->UpdateScore(25);
  EXPECT_EQ(Watch(1), (std::vector<std::string>{"0", "25"}));
  EXPECT_TRUE(log.ContainsError("numOfiteration"));
  // The fallback to one step must not be written back to the field.
  EXPECT_EQ(counter->numOfiteration, 0);
}

}  // namespace
}  // namespace ark
