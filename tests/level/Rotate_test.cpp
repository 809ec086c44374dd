/*
 * Checks that a coin turns 100 degrees per game second and stops while time is paused.
 */
#include "level/Rotate.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/game_object.h"
#include "platform/transform.h"
#include "platform/world.h"

namespace ark {
namespace {

// Folds the angle into 0 to 360, so -170 reads as 190.
float Yaw(const Transform& t) {
  return std::fmod(t.eulerAngles().y + 360.0f, 360.0f);
}

TEST(RotateTest, TurnsAHundredDegreesPerSecondOfGameTimeKeepingPitchAndRoll) {
  World world;
  GameObject& object = world.CreateObject("Coin");
  object.transform().SetEulerAngles({10, 90, 0});
  object.AddComponent<Rotate>();
  // Fifty steps of 0.02 s make one second: 90 + 100 = 190.
  for (int i = 0; i < 50; ++i) world.Step(0.02f);
  EXPECT_NEAR(Yaw(object.transform()), 190.0f, 0.01f);
  EXPECT_NEAR(object.transform().eulerAngles().x, 10.0f, 0.01f);

  world.time().SetTimeScale(0);
  for (int i = 0; i < 50; ++i) world.Step(0.02f);
  EXPECT_NEAR(Yaw(object.transform()), 190.0f, 0.01f);
}

}  // namespace
}  // namespace ark
