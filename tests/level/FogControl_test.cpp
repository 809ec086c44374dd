/*
 * Tests how a camera's height drives the strength of its underwater fog. The fixture puts the
 * water surface at y = 2, and each test attaches the control, moves the camera and steps one frame
 * at a time. The control raises the fog colour's alpha below the surface and lowers it above, and
 * switches the fog component off once it is clear.
 */
#include "level/FogControl.h"

#include <gtest/gtest.h>

#include "platform/cameras.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/transform.h"
#include "platform/world.h"

namespace ark {
namespace {

class FogControlTest : public testing::Test {
 protected:
  FogControlTest() {
    camera.transform().SetPosition({0, 5, 0});
    camera.AddComponent<Camera>();
    fog = &camera.AddComponent<UnderWaterFog>();
    fog->height = 2;
    fog->fogColor.a = 0.75f;
  }
  FogControl& Attach(float fade_speed = 10) {
    // Holding the lifecycle keeps the control from waking inside AddComponent, so FadeSpeed is
    // already set when it first runs.
    world.HoldLifecycle();
    auto& control = camera.AddComponent<FogControl>();
    control.FadeSpeed = fade_speed;
    world.ReleaseLifecycle();
    return control;
  }
  void SetHeight(float y) { camera.transform().SetPosition({0, y, 0}); }

  World world;
  GameObject& camera = world.CreateObject("Main Camera");
  UnderWaterFog* fog = nullptr;
};

TEST_F(FogControlTest, ACameraAboveTheWaterStartsWithAClearFog) {
  Attach();
  // The fixture left alpha at 0.75, so a zero before any step shows that the control clears the
  // fog as it wakes.
  EXPECT_EQ(fog->fogColor.a, 0);
  world.Step(0.02f);
  EXPECT_EQ(fog->fogColor.a, 0);
  EXPECT_FALSE(fog->enabled());
}

TEST_F(FogControlTest, DivingTurnsTheFogFullyOnInOneFrameAndSurfacingTurnsItOff) {
  Attach();
  world.Step(0.02f);
  SetHeight(2);  // at the surface counts as under water
  world.Step(0.02f);
  EXPECT_TRUE(fog->enabled());
  EXPECT_FLOAT_EQ(fog->fogColor.a, 1);

  SetHeight(2.5f);
  world.Step(0.02f);
  EXPECT_FLOAT_EQ(fog->fogColor.a, 0);
  EXPECT_FALSE(fog->enabled());
}

TEST_F(FogControlTest, ASlowFadeSpeedCapsTheBlendAndFadesGradually) {
  FogControl& control = Attach(0.5f);
  SetHeight(0);
  world.Step(0.02f);
  // Each frame under water covers Rate of what is left to full fog: from 0 to 0.5, then half of
  // the remaining 0.5 to reach 0.75.
  EXPECT_FLOAT_EQ(control.Rate, 0.5f);
  EXPECT_FLOAT_EQ(fog->fogColor.a, 0.5f);
  world.Step(0.02f);
  EXPECT_FLOAT_EQ(fog->fogColor.a, 0.75f);

  SetHeight(3);
  world.Step(0.02f);  // 2 x Rate reaches 1: clear at once
  EXPECT_FLOAT_EQ(fog->fogColor.a, 0);
  EXPECT_FALSE(fog->enabled());
}

TEST(FogControlMissingTest, AnObjectWithoutAFogLogsAndLeavesTheCameraAlone) {
  LogCapture log;
  World world;
  GameObject& camera = world.CreateObject("Plain Camera");
  camera.AddComponent<Camera>();
  camera.AddComponent<FogControl>();
  world.Step(0.02f);
  // The logged error has to name the object, so that the camera lacking a fog can be found.
  EXPECT_TRUE(log.ContainsError("Plain Camera"));
}

}  // namespace
}  // namespace ark
