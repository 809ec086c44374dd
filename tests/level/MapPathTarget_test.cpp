// The route line follows the objective that is on.

#include "level/MapPathTarget.h"

#include <gtest/gtest.h>

#include "level_test_scene.h"

namespace ark {
namespace {

// The middle objective carries no MapPathTarget, so switching it on leaves the route as the first
// one set it.
TEST(MapPathTarget, TheRouteLeadsToTheCurrentObjectivesTargetAndStaysUntilTheNextSetsOne) {
  level_test::LevelScene scene;
  // Created with no objectives, so the three added below are the whole sequence.
  GameObject& level = scene.AddLevel(LevelType::Drive, 0);
  GameObject& first_spot = scene.world.CreateObject("First spot");
  GameObject& second_spot = scene.world.CreateObject("Second spot");
  scene.AddObjective(level, "Drive to the first spot").AddComponent<MapPathTarget>().Target =
      first_spot;
  scene.AddObjective(level, "Walk the cow out");
  scene.AddObjective(level, "Drive on").AddComponent<MapPathTarget>().Target = second_spot;
  scene.AddVehicle();
  scene.Start();
  scene.CloseObjectivePanels();
  // Bound once: later objectives change the target of this same route and do not replace the
  // route, so the reference stays valid through the test.
  const DrawMapPath& route = *scene.manager().mapPath;
  EXPECT_EQ(route.Target.get(), &first_spot);

  scene.manager().TaskCompleted();
  EXPECT_EQ(route.Target.get(), &first_spot) << "an objective without a target keeps the route";
  scene.manager().TaskCompleted();
  EXPECT_EQ(route.Target.get(), &second_spot);
}

}  // namespace
}  // namespace ark
