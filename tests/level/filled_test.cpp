/*
 * Checks how a meter component drives an image's fill: a percentage grows frame by frame towards
 * an endpoint and is written to the image as a fraction of one. The fixture steps the world in
 * 0.02 s frames, so 60 % per second comes to 1.2 points a frame.
 */
#include "level/filled.h"

#include <gtest/gtest.h>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace ark {
namespace {

class FilledTest : public testing::Test {
 protected:
  // The image has to exist before the meter is added, because the meter looks for it at once:
  // without one, the error is already logged when AddComponent returns.
  FilledTest() {
    GameObject& fill = world.CreateObject("Fill", &bar.transform());
    image = &fill.AddComponent<Image>();
    image->type = ImageType::Filled;
    image->fillAmount = 0;
    meter = &bar.AddComponent<filled>();
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) world.Step(0.02f);
  }

  World world;
  GameObject& bar = world.CreateObject("SpeedBar");
  Image* image = nullptr;
  filled* meter = nullptr;
};

TEST_F(FilledTest, SetEndpointRestartsFromEmptyAndFillsToTheTargetInAboutASecond) {
  meter->SetEndpoint(30);
  Run(30);
  ASSERT_NEAR(image->fillAmount, 0.30f, 0.013f);

  meter->SetEndpoint(70);
  EXPECT_EQ(image->fillAmount, 0);
  EXPECT_EQ(meter->stratpoint, 0);
  Run(58);  // 1.16 s: 60 % per second is still short of 70 %
  EXPECT_LT(meter->stratpoint, 70);
  Run(1);  // 1.18 s: reached, one frame's growth over at most
  EXPECT_NEAR(image->fillAmount, 0.70f, 0.013f);
  const float reached = image->fillAmount;
  Run(50);
  EXPECT_EQ(image->fillAmount, reached);
}

TEST_F(FilledTest, EndpointZeroLeavesTheBarEmpty) {
  meter->SetEndpoint(0);
  Run(50);
  EXPECT_EQ(image->fillAmount, 0);
}

// No endpoint is set here, so the growth relies on the default endpoint being above zero.
TEST_F(FilledTest, DisablingEmptiesTheBarAndPauseHoldsIt) {
  Run(10);
  ASSERT_GT(image->fillAmount, 0);
  bar.SetActive(false);
  EXPECT_EQ(image->fillAmount, 0);
  EXPECT_EQ(meter->stratpoint, 0);

  bar.SetActive(true);
  world.time().SetTimeScale(0);
  Run(50);
  EXPECT_EQ(image->fillAmount, 0);
}

TEST(FilledMissingImageTest, ABarWithoutAFillImageLogsAndKeepsRunning) {
  LogCapture log;
  World world;
  GameObject& bar = world.CreateObject("EmptyBar");
  auto& meter = bar.AddComponent<filled>();
  EXPECT_TRUE(log.ContainsError("EmptyBar"));
  meter.SetEndpoint(40);
  for (int i = 0; i < 50; ++i) world.Step(0.02f);
  EXPECT_GE(meter.stratpoint, 40);
}

}  // namespace
}  // namespace ark
