// A checkpoint raises its notification on any trigger contact with its volume.

#include "level/Checkpoint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/game_object.h"
#include "platform/physics.h"
#include "platform/transform.h"
#include "platform/world.h"

namespace ark {
namespace {

TEST(Checkpoint, AnyContactRaisesEverySubscriberOnce) {
  World world;
  Physics::Get(world);
  GameObject& volume = world.CreateObject("checkpoint");
  volume.transform().SetPosition({0, 1, 10});
  auto& box = volume.AddComponent<BoxCollider>();
  box.size = {4, 2, 4};
  box.isTrigger = true;
  Checkpoint& checkpoint = volume.AddComponent<Checkpoint>();
  std::vector<std::string> heard;
  // Only the addresses of these variables matter: each one is the key under which a subscriber is
  // added and removed.
  int first = 0, second = 0, gone = 0;
  checkpoint.CheckpointActivated.Add(&first, [&] { heard.push_back("first"); });
  checkpoint.CheckpointActivated.Add(&second, [&] { heard.push_back("second"); });
  // Adding under a key already in use replaces that key's callback and keeps its place in the
  // order, which is why "first again" is heard before "second" and "first" is not heard.
  checkpoint.CheckpointActivated.Add(&first, [&] { heard.push_back("first again"); });
  checkpoint.CheckpointActivated.Add(&gone, [&] { heard.push_back("gone"); });
  checkpoint.CheckpointActivated.Remove(&gone);
  GameObject& mover = world.CreateObject("untagged mover");
  mover.AddComponent<BoxCollider>().size = {1, 1, 1};
  auto& body = mover.AddComponent<Rigidbody>();
  body.isKinematic = true;
  mover.transform().SetPosition({0, 1, 0});
  // The mover is still 10 m away, so this step shows that nothing is raised without contact.
  world.Step(0.02f);

  EXPECT_TRUE(heard.empty());
  mover.transform().SetPosition({0, 1, 10});
  // The mover stays inside for five steps but each subscriber is heard once, so the notification
  // belongs to entering the volume and not to staying in it.
  for (int i = 0; i < 5; ++i) world.Step(0.02f);
  EXPECT_EQ(heard, (std::vector<std::string>{"first again", "second"}));
}

TEST(Checkpoint, WithoutSubscribersAContactDoesNothing) {
  World world;
  Physics::Get(world);
  GameObject& volume = world.CreateObject("checkpoint");
  auto& box = volume.AddComponent<BoxCollider>();
  box.isTrigger = true;
  Checkpoint& checkpoint = volume.AddComponent<Checkpoint>();
  GameObject& mover = world.CreateObject("mover");
  mover.AddComponent<BoxCollider>();
  mover.AddComponent<Rigidbody>().isKinematic = true;
  // Neither object was moved from its starting place, so they overlap from this first step and the
  // contact is raised with an empty list.
  world.Step(0.02f);
  EXPECT_TRUE(checkpoint.CheckpointActivated.empty());
}

}  // namespace
}  // namespace ark
