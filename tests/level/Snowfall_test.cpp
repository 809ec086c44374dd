#include "level/Snowfall.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/game_object.h"
#include "platform/render.h"
#include "platform/transform.h"
#include "platform/world.h"

namespace ark {
namespace {

// A snowfall of three flakes round a main camera at (100, 10, 100): the box runs from 6 m below
// the camera to 12 m above it, 30 m to each side.
class SnowfallTest : public testing::Test {
 protected:
  SnowfallTest() {
    GameObject& eye = world.CreateObject("Eye");
    eye.SetTag("MainCamera");
    eye.AddComponent<Camera>();
    eye.transform().SetPosition({100, 10, 100});
    GameObject& snow = world.CreateObject("Snowfall");
    Snowfall& fall = snow.AddComponent<Snowfall>();
    fall.radius = 30;
    fall.height = 18;
    fall.fallSpeed = 2;
    for (Vec3 at : {Vec3{105, 12, 95}, Vec3{101, 4.1f, 100}, Vec3{20, 12, 100}}) {
      GameObject& flake = world.CreateObject("Flake", &snow.transform());
      flake.transform().SetPosition(at);
      flakes.push_back(&flake.transform());
    }
  }

  World world;
  std::vector<Transform*> flakes;
};

TEST_F(SnowfallTest, FlakesFallInGameTimeAndComeInAgainAtTheTopAndTheFarSide) {
  for (int i = 0; i < 10; ++i) world.Step(0.02f);  // 0.4 m of fall
  EXPECT_NEAR(flakes[0]->position().y, 11.6f, 0.01f);
  EXPECT_NEAR(flakes[0]->position().x, 105, 1e-3f);
  EXPECT_NEAR(flakes[1]->position().y, 4.1f - 0.4f + 18, 0.01f) << "below the box: back at its top";
  EXPECT_NEAR(flakes[2]->position().x, 80, 0.01f)
      << "left behind by the camera: in on its far side";

  world.time().SetTimeScale(0);
  for (int i = 0; i < 10; ++i) world.Step(0.02f);
  EXPECT_NEAR(flakes[0]->position().y, 11.6f, 0.01f) << "still while the game is paused";
}

}  // namespace
}  // namespace ark
