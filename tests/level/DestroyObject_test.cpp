/*
 * Checks that the component removes its object once time_ seconds have been stepped: with a delay
 * of 1 it survives 45 steps (0.9 s) and is gone after 55 (1.1 s).
 */
#include "level/DestroyObject.h"

#include <gtest/gtest.h>

#include "platform/game_object.h"
#include "platform/world.h"

namespace ark {
namespace {

TEST(DestroyObjectTest, RemovesItsObjectOnceTheDelayHasPassed) {
  World world;
  GameObject& object = world.CreateObject("Smoke");
  object.AddComponent<DestroyObject>().time_ = 1;
  Handle<GameObject> handle(&object);
  for (int i = 0; i < 45; ++i) world.Step(0.02f);
  EXPECT_TRUE(handle);
  for (int i = 0; i < 10; ++i) world.Step(0.02f);
  EXPECT_FALSE(handle);
}

}  // namespace
}  // namespace ark
