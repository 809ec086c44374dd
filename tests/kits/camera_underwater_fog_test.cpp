/*
 * Checks the underwater tint, a full overlay image on its own canvas that copies the effect's fog
 * colour, follows its enabled state and is removed along with it.
 */
#include <gtest/gtest.h>

#include "platform/cameras.h"
#include "platform/render.h"
#include "platform/transform.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace ark {
namespace {

TEST(UnderWaterFogTest, TintShowsWhileEnabledInTheFogColour) {
  World world;
  GameObject& camera = world.CreateObject("Main Camera");
  camera.AddComponent<Camera>();
  auto& fog = camera.AddComponent<UnderWaterFog>();
  Image* tint = fog.overlay();
  ASSERT_NE(tint, nullptr);
  ASSERT_NE(tint->gameObject().GetComponent<Canvas>(), nullptr);
  EXPECT_LT(tint->gameObject().GetComponent<Canvas>()->sortingOrder, 0);  // under the HUD
  EXPECT_FALSE(tint->raycastTarget);
  EXPECT_TRUE(tint->gameObject().activeInHierarchy());
  EXPECT_EQ(tint->color, fog.fogColor);

  fog.fogColor.a = 0.25f;  // what a fade writes each frame
  world.Step(0.02f);
  EXPECT_FLOAT_EQ(tint->color.a, 0.25f);

  fog.SetEnabled(false);
  EXPECT_FALSE(tint->gameObject().activeInHierarchy());
  // Changed while the effect is off. No frame is stepped before the check below, so enabling must
  // itself bring the tint up to date.
  fog.fogColor.a = 1;
  fog.SetEnabled(true);
  EXPECT_TRUE(tint->gameObject().activeInHierarchy());
  EXPECT_FLOAT_EQ(tint->color.a, 1);

  // Only the component is destroyed and the camera object stays, so the effect has to remove its
  // child overlay itself.
  world.Destroy(fog);
  world.Step(0.02f);
  world.Step(0.02f);
  EXPECT_EQ(camera.transform().childCount(), 0);  // the overlay goes with the effect
}

}  // namespace
}  // namespace ark
