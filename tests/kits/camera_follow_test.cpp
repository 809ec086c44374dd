/*
 * Steps a world with a follow camera and checks that it eases to its target's position plus an
 * offset, faces the look point, and stays put once the target is cleared.
 */
#include <gtest/gtest.h>

#include "platform/cameras.h"
#include "platform/transform.h"
#include "platform/world.h"
#include "support/physics_test_scene.h"

namespace ark {
namespace {

TEST(FollowCameraTest, ConvergesOnTheTargetAndLooksAtIt) {
  World world;
  GameObject& model = world.CreateObject("Truck");
  model.transform().SetPosition({4, 0, 10});
  GameObject& camera = world.CreateObject("Main Camera");
  auto& follow = camera.AddComponent<FollowCamera>();
  follow.target = &model;

  world.Step(0.02f);
  const float first = glm::distance(camera.transform().position(), Vec3(4, 0, 10) + follow.offset);
  EXPECT_GT(first, 1);  // it moves there over time, not at once
  // Four seconds of frames, enough for the easing to close the gap to within 0.001.
  for (int i = 0; i < 200; ++i) world.Step(0.02f);
  physics_test::ExpectNear(camera.transform().position(), Vec3(4, 0, 10) + follow.offset, 1e-3f);
  // It aims at the target's position plus lookOffset, not at the position itself. A dot product
  // above 0.9999 means within about 0.8 degrees.
  const Vec3 to_target =
      glm::normalize(Vec3(4, 0, 10) + follow.lookOffset - camera.transform().position());
  EXPECT_GT(glm::dot(camera.transform().forward(), to_target), 0.9999f);

  follow.target = nullptr;  // without a target it stays where it is
  const Vec3 still = camera.transform().position();
  world.Step(0.02f);
  EXPECT_EQ(camera.transform().position(), still);
}

}  // namespace
}  // namespace ark
