#include "platform/transform.h"

#include <gtest/gtest.h>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/world.h"

namespace ark {
namespace {

void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class TransformTest : public ::testing::Test {
 protected:
  World world;
  Transform& parent = world.CreateObject("parent").transform();
  Transform& child = world.CreateObject("child").transform();
};

TEST_F(TransformTest, ChildFollowsParentPose) {
  parent.SetPosition({10, 0, 0});
  parent.SetEulerAngles({0, 90, 0});
  child.SetParent(&parent, false);
  child.SetLocalPosition({0, 0, 2});  // two metres in front of the parent
  ExpectNear(child.position(), {12, 0, 0});
  ExpectNear(child.forward(), {1, 0, 0});
  ExpectNear(child.InverseTransformPoint(child.position()), {0, 0, 0});
}

TEST_F(TransformTest, ReparentingKeepsOrResetsTheWorldPose) {
  parent.SetPosition({5, 1, 0});
  parent.SetLocalScale({2, 2, 2});
  child.SetPosition({6, 1, 0});

  child.SetParent(&parent, true);
  ExpectNear(child.position(), {6, 1, 0});
  ExpectNear(child.localPosition(), {0.5f, 0, 0});
  ExpectNear(child.lossyScale(), {1, 1, 1});

  child.SetParent(nullptr, false);
  ExpectNear(child.position(), {0.5f, 0, 0});
  EXPECT_EQ(world.roots().size(), 2u);
}

TEST_F(TransformTest, RefusesCyclesAndNonFinitePoses) {
  LogCapture log;
  child.SetParent(&parent);
  parent.SetParent(&child);
  EXPECT_EQ(parent.parent(), nullptr);
  const unsigned long long version = child.version();
  child.SetPosition({NAN, 0, 0});
  child.SetRotation(Quat(NAN, 0, 0, 0));
  EXPECT_EQ(child.version(), version);
  ExpectNear(child.position(), {0, 0, 0});
  EXPECT_TRUE(log.ContainsError("non-finite position"));
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
  child.SetPosition({1, 0, 1});
  child.LookAt({1, 0, 11});
  ExpectNear(child.forward(), {0, 0, 1});
  child.LookAt({-9, 0, 1});
  ExpectNear(child.forward(), {-1, 0, 0});
  EXPECT_NEAR(child.eulerAngles().y, 270, 1e-3f);
}

}  // namespace
}  // namespace ark
