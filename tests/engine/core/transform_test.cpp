/*
 * Checks the poses transforms report after moves, turns, reparenting and refused changes. The
 * first tests compare a parent and child with positions worked out by hand. The last one fills the
 * caches of two small trees, makes a change somewhere above, then compares each answer with one
 * recomputed from local poses up to the root. That independent calculation is what exposes a
 * cached world pose left out of date.
 */
#include "platform/transform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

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
  // Both start as roots; tests that need a hierarchy link them themselves. The world has to be
  // declared before them.
  Transform& parent = world.CreateObject("parent").transform();
  Transform& child = world.CreateObject("child").transform();
};

TEST_F(TransformTest, ChildFollowsParentPose) {
  parent.SetPosition({10, 0, 0});
  parent.SetEulerAngles({0, 90, 0});
  child.SetParent(&parent, false);
  child.SetLocalPosition({0, 0, 2});  // two metres in front of the parent
  // The parent's 90 degree yaw turns local forward into world +x, so the child sits at 10 + 2 =
  // 12.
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
  // The parent sits at x = 5 with scale 2, so world x = 6 becomes (6 - 5) / 2 = 0.5. The child's
  // local scale is halved likewise, which keeps its world scale at 1.
  ExpectNear(child.localPosition(), {0.5f, 0, 0});
  ExpectNear(child.lossyScale(), {1, 1, 1});

  // Without keeping the world pose, the local values stay as they are, so local 0.5 is now the
  // world position.
  child.SetParent(nullptr, false);
  ExpectNear(child.position(), {0.5f, 0, 0});
  EXPECT_EQ(world.roots().size(), 2u);
}

TEST_F(TransformTest, RefusesCyclesAndNonFinitePoses) {
  LogCapture log;
  child.SetParent(&parent);
  // The child is already below the parent, so this would close a loop. The call must leave the
  // parent a root.
  parent.SetParent(&child);
  EXPECT_EQ(parent.parent(), nullptr);
  const unsigned long long version = child.version();
  child.SetPosition({NAN, 0, 0});
  child.SetRotation(Quat(NAN, 0, 0, 0));
  // An unchanged version shows that the refused calls did not even count as a change.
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
  // Facing -x is a yaw of 270, reported as a positive angle instead of -90.
  EXPECT_NEAR(child.eulerAngles().y, 270, 1e-3f);
}

// The world pose and versionUp() of `t` worked out from the local poses alone, to check the
// kept ones against.
struct Expected {
  Mat4 world{1};
  Quat rotation = kQuatIdentity;
  // The highest version among the transform and its ancestors.
  unsigned long long version_up = 0;
};

// Recurses to the root without reading any cached world value. Each level applies scale, then
// rotation, then translation, and a root starts from the identity and version 0.
Expected ExpectedFor(const Transform& t) {
  const Expected above = t.parent() ? ExpectedFor(*t.parent()) : Expected{};
  const Mat4 local = glm::translate(Mat4(1), t.localPosition()) *
                     glm::mat4_cast(t.localRotation()) * glm::scale(Mat4(1), t.localScale());
  return {above.world * local, above.rotation * t.localRotation(),
          std::max(above.version_up, t.version())};
}

// Asks every world-pose query of `t` and those below it, which also fills their caches.
void ExpectFreshBelow(const Transform& t, const std::string& where) {
  SCOPED_TRACE(where + ", object '" + t.gameObject().name() + "'");
  const Expected expected = ExpectedFor(t);
  // Column 3 of a glm matrix holds the translation.
  ExpectNear(t.position(), Vec3(expected.world[3]));
  ExpectNear(t.forward(), expected.rotation * kVecForward);
  ExpectNear(t.TransformPoint({1, 2, 3}), Vec3(expected.world * glm::vec4(1, 2, 3, 1)));
  // Takes a known local point to world space by the expected matrix and asks the transform to
  // bring it back.
  ExpectNear(t.InverseTransformPoint(Vec3(expected.world * glm::vec4(3, 2, 1, 1))), {3, 2, 1});
  EXPECT_EQ(t.versionUp(), expected.version_up);
  for (const Transform* child : t.children()) ExpectFreshBelow(*child, where);
}

// Two trees, a > b > c and d > e, with every cache filled before each case's changes, so that
// a stale answer shows.
TEST(TransformCacheTest, WorldPosesAndVersionsFollowChangesAbove) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas below capture nothing and take all they use as
    // arguments.
    void (*change)(World& world, Transform& a, Transform& b, Transform& c, Transform& d,
                   Transform& e);
  };
  const Case cases[] = {
      {"grandparent moves",
       [](World&, Transform& a, Transform&, Transform&, Transform&, Transform&) {
         a.SetPositionAndRotation({4, 0, 1}, EulerToQuat({0, 90, 0}));
       }},
      {"grandparent moves again after a read below",
       [](World&, Transform& a, Transform&, Transform& c, Transform&, Transform&) {
         a.SetPosition({4, 0, 1});
         // Refreshes the cache below between two changes. The second change has to mark it out of
         // date again, although the first already did.
         c.position();
         a.SetLocalScale({2, 2, 2});
       }},
      {"reparented under a moved parent",
       [](World&, Transform&, Transform& b, Transform&, Transform& d, Transform&) {
         d.SetEulerAngles({0, 45, 0});
         // The new parent has moved but has not been read since, so its own cached pose is out of
         // date at this point.
         b.SetParent(&d, false);
       }},
      {"reparented keeping the world pose under a moved parent",
       [](World&, Transform&, Transform& b, Transform&, Transform&, Transform& e) {
         e.SetLocalPosition({0, 3, 0});
         // Keeping the world pose needs the new parent's current pose. Using its cached one would
         // give the child a wrong local position.
         b.SetParent(&e, true);
       }},
      {"fresh child put under a stale parent",
       [](World&, Transform& a, Transform&, Transform& c, Transform&, Transform& e) {
         a.SetPosition({-2, 0, 0});
         // The newcomer's own pose is up to date, but it joins a branch whose top has just moved.
         e.SetParent(&c, false);
       }},
      {"child created under a stale parent",
       [](World& world, Transform&, Transform& b, Transform&, Transform&, Transform&) {
         b.SetLocalPosition({0, 0, 5});
         // The new object is no argument of the case; the walk from the roots afterwards finds it.
         world.CreateObject("f", &b).transform().SetLocalPosition({1, 0, 0});
       }},
      {"detached from a moved parent",
       [](World&, Transform& a, Transform& b, Transform&, Transform&, Transform&) {
         a.SetPosition({0, 7, 0});
         b.SetParent(nullptr, false);
       }},
      {"parent moves after a child is destroyed",
       [](World& world, Transform& a, Transform& b, Transform&, Transform&, Transform&) {
         // This also destroys c, so neither b nor c may be used afterwards, and moving a must not
         // reach for its former child.
         world.DestroyImmediate(b.gameObject());
         a.SetPosition({1, 1, 1});
       }},
  };
  for (const Case& test : cases) {
    // Each case gets its own world, so changes do not carry over from one to the next.
    World world;
    Transform& a = world.CreateObject("a").transform();
    Transform& b = world.CreateObject("b", &a).transform();
    Transform& c = world.CreateObject("c", &b).transform();
    Transform& d = world.CreateObject("d").transform();
    Transform& e = world.CreateObject("e", &d).transform();
    a.SetPositionAndRotation({1, 0, 0}, EulerToQuat({0, 30, 0}));
    b.SetLocalPosition({0, 0, 2});
    b.SetLocalEulerAngles({10, 0, 0});
    c.SetLocalPosition({0, 1, 0});
    d.SetPosition({0, 0, -3});
    e.SetLocalPosition({1, 0, 0});
    for (const GameObject* root : world.roots()) ExpectFreshBelow(root->transform(), "before");
    test.change(world, a, b, c, d, e);
    // Starts from the roots again, since a case may have added, detached or destroyed objects.
    for (const GameObject* root : world.roots()) ExpectFreshBelow(root->transform(), test.name);
  }
}

}  // namespace
}  // namespace ark
