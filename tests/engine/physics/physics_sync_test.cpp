/*
 * Checks that a change made by code to a transform, a parent, a collider field or its enabled
 * state shows in physics queries after a single step. Each table row gets a fresh scene: `arrange`
 * prepares it, three steps let it settle, the probe must be found at the origin, then `change`
 * runs and one more step follows. Small overlap queries then tell whether the probe stands at its
 * new place and has left the old one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "platform/transform.h"
#include "support/physics_test_scene.h"

namespace ark {
namespace {

using physics_test::Box;

// A scene of a 1 m box "probe" at the origin, settled for a few steps, plus what a case needs.
struct SyncScene {
  // Declared first because the members below are initialised from it in order.
  World world;
  Physics& physics = Physics::Get(world);
  GameObject& probe = Box(world, "probe", {0, 0, 0}, {1, 1, 1});
  GameObject& holder = world.CreateObject("holder");
  GameObject& other = world.CreateObject("other");

  // Triggers are left out, so a probe turned into a trigger counts as gone. The 0.1 m sphere makes
  // a point match when it lies within 0.1 m of the box.
  bool FoundAt(Vec3 point) {
    for (const Collider* collider : physics.OverlapSphere(point, 0.1f, kAllLayers, false))
      if (&collider->gameObject() == &probe) return true;
    return false;
  }
};

struct SyncCase {
  const char* name;
  std::function<void(SyncScene&)> arrange;  // before the scene settles
  std::function<void(SyncScene&)> change;   // then one step
  std::optional<Vec3> found_at;             // where the probe must stand after that step
  std::optional<Vec3> gone_from;            // where it must no longer be
};

// Returned as the base type; rows that set `size` cast it back, which holds because the probe is
// built with a BoxCollider.
Collider& ProbeCollider(SyncScene& s) {
  return *s.probe.GetComponent<BoxCollider>();
}

void Kinematic(GameObject& object) {
  object.AddComponent<Rigidbody>().isKinematic = true;
}

TEST(PhysicsSyncTest, EveryChangeByCodeReachesBulletWithTheNextStep) {
  const auto none = [](SyncScene&) {};
  const auto under_holder = [](SyncScene& s) {
    s.probe.transform().SetParent(&s.holder.transform());
  };
  const SyncCase cases[] = {
      {"static moved", none,
       [](SyncScene& s) {
         s.probe.transform().SetPosition({10, 0, 0});
       },
       Vec3{10, 0, 0}, Vec3{0, 0, 0}},
      {"static turned",
       [](SyncScene& s) {
         // The box reaches 3 m along z; turned by 90 degrees about y it reaches 3 m along x
         // instead, so 2.8 m is inside on the new axis and outside on the old.
         static_cast<BoxCollider&>(ProbeCollider(s)).size = {1, 1, 6};
       },
       [](SyncScene& s) {
         s.probe.transform().SetEulerAngles({0, 90, 0});
       },
       Vec3{2.8f, 0, 0}, Vec3{0, 0, 2.8f}},
      {"static parent moved", under_holder,
       [](SyncScene& s) {
         s.holder.transform().SetPosition({0, 0, 10});
       },
       Vec3{0, 0, 10}, Vec3{0, 0, 0}},
      {"static parent scaled", under_holder,
       [](SyncScene& s) {
         // Half of 8 m is 4 m, so the box reaches past 3.8. It still covers the origin, so there
         // is no place it must have left.
         s.holder.transform().SetLocalScale({8, 1, 1});
       },
       Vec3{3.8f, 0, 0}, std::nullopt},
      {"kinematic moved", [](SyncScene& s) { Kinematic(s.probe); },
       [](SyncScene& s) {
         s.probe.transform().SetPosition({0, 10, 0});
       },
       Vec3{0, 10, 0}, Vec3{0, 0, 0}},
      {"part of a kinematic body moved in it",
       [](SyncScene& s) {
         Kinematic(s.holder);
         s.probe.transform().SetParent(&s.holder.transform());
       },
       [](SyncScene& s) {
         s.probe.transform().SetLocalPosition({-10, 0, 0});
       },
       Vec3{-10, 0, 0}, Vec3{0, 0, 0}},
      {"kinematic body under a moved parent",
       [](SyncScene& s) {
         Kinematic(s.probe);
         s.probe.transform().SetParent(&s.holder.transform());
       },
       [](SyncScene& s) {
         s.holder.transform().SetPosition({10, 10, 0});
       },
       Vec3{10, 10, 0}, Vec3{0, 0, 0}},
      {"size", none,
       [](SyncScene& s) {
         static_cast<BoxCollider&>(ProbeCollider(s)).size = {9, 1, 1};
       },
       Vec3{4.2f, 0, 0}, std::nullopt},
      {"size on a kinematic body", [](SyncScene& s) { Kinematic(s.probe); },
       [](SyncScene& s) {
         static_cast<BoxCollider&>(ProbeCollider(s)).size = {1, 9, 1};
       },
       Vec3{0, 4.2f, 0}, std::nullopt},
      {"center", none,
       [](SyncScene& s) {
         ProbeCollider(s).center = {0, 0, -10};
       },
       Vec3{0, 0, -10}, Vec3{0, 0, 0}},
      {"isTrigger", none, [](SyncScene& s) { ProbeCollider(s).isTrigger = true; }, std::nullopt,
       Vec3{0, 0, 0}},
      {"disabled", none, [](SyncScene& s) { ProbeCollider(s).SetEnabled(false); }, std::nullopt,
       Vec3{0, 0, 0}},
      {"reparented, local pose kept",
       [](SyncScene& s) {
         s.other.transform().SetPosition({20, 0, 0});
       },
       [](SyncScene& s) { s.probe.transform().SetParent(&s.other.transform(), false); },
       Vec3{20, 0, 0}, Vec3{0, 0, 0}},
      {"reparented, then the new parent moved",
       [](SyncScene& s) {
         s.other.transform().SetPosition({20, 0, 0});
       },
       [](SyncScene& s) {
         // SetParent keeps the world pose here, so the probe gets the local offset (-20, 0, 0);
         // the move to (20, 5, 0) then takes it to (0, 5, 0). Both changes must arrive with the
         // same step.
         s.probe.transform().SetParent(&s.other.transform());
         s.other.transform().SetPosition({20, 5, 0});
       },
       Vec3{0, 5, 0}, Vec3{0, 0, 0}},
      {"reparented under a kinematic body, which then moved",
       [](SyncScene& s) { Kinematic(s.other); },
       [](SyncScene& s) {
         s.probe.transform().SetParent(&s.other.transform());
         s.other.transform().SetPosition({0, -10, 0});
       },
       Vec3{0, -10, 0}, Vec3{0, 0, 0}},
  };
  for (const SyncCase& c : cases) {
    SCOPED_TRACE(c.name);
    SyncScene s;
    c.arrange(s);
    for (int i = 0; i < 3; ++i) s.world.Step(0.02f);
    // Without this, a probe that was never found at all would pass the `gone_from` check.
    ASSERT_TRUE(s.FoundAt({0, 0, 0}));
    c.change(s);
    s.world.Step(0.02f);
    if (c.found_at) {
      EXPECT_TRUE(s.FoundAt(*c.found_at));
    }
    if (c.gone_from) {
      EXPECT_FALSE(s.FoundAt(*c.gone_from));
    }
  }
}

}  // namespace
}  // namespace ark
