/*
 * Checks when DestroyGameObject takes an object out of play. Every test builds a fresh
 * TrafficScene, places one car or walker in it, and then steps the world or switches the object
 * off. The two kinds are expected to end differently: a distant car goes inactive but stays alive,
 * while a distant walker is destroyed. The tests set the manager's counters by hand where they
 * need a count to fall.
 */
#include "traffic/DestroyGameObject.h"

#include <gtest/gtest.h>

#include "platform/transform.h"
#include "traffic/traffic_test_scene.h"

namespace ark {
namespace {

using traffic_test::TrafficScene;

struct DistanceCase {
  float distance;
  bool takenAway;
};

class DestroyGameObjectDistanceTest : public testing::TestWithParam<DistanceCase> {};

TEST_P(DestroyGameObjectDistanceTest, APooledVehicleBeyondTheClearDistanceReturnsToThePool) {
  TrafficScene scene;
  GameObject& car = traffic_test::Car(scene.world());
  car.transform().SetPosition({GetParam().distance, 0, 0});
  // Starts at one so that the drop shows; from zero, a missed countdown would look the same.
  scene.manager().currentVehicles = 1;
  scene.world().Step(traffic_test::kStep);
  EXPECT_EQ(car.activeSelf(), !GetParam().takenAway);
  EXPECT_EQ(scene.manager().currentVehicles, GetParam().takenAway ? 0 : 1);
  EXPECT_FALSE(scene.world().IsDestroyPending(car));
}

// The limit itself still counts as near: 150 is kept and 150.5 is taken.
INSTANTIATE_TEST_SUITE_P(Distances, DestroyGameObjectDistanceTest,
                         testing::Values(DistanceCase{149, false}, DistanceCase{150, false},
                                         DistanceCase{150.5f, true}, DistanceCase{400, true}));

TEST(DestroyGameObjectTest, APedestrianFarAwayIsDestroyedAndCountedDown) {
  TrafficScene scene;
  GameObject& man = traffic_test::Pedestrian(scene.world());
  man.transform().SetPosition({0, 0, 151});
  scene.manager().currentHumans = 1;
  // Taken before the step, since the reference may dangle afterwards.
  Handle<GameObject> handle(&man);
  scene.world().Step(traffic_test::kStep);
  EXPECT_FALSE(handle);
  EXPECT_EQ(scene.manager().currentHumans, 0);
}

struct KeptCase {
  const char* name;
  bool isStaticMan;
  bool isAuto;
  bool noPlayer;
};

class DestroyGameObjectKeptTest : public testing::TestWithParam<KeptCase> {};

TEST_P(DestroyGameObjectKeptTest, StaysWhereItIs) {
  TrafficScene scene;
  GameObject& man = traffic_test::Pedestrian(scene.world());
  auto& despawn = *man.GetComponent<DestroyGameObject>();
  despawn.isStaticMan = GetParam().isStaticMan;
  despawn.isAuto = GetParam().isAuto;
  // Clears the tag as well as the manager's pointer, so that a search by tag finds no player
  // either.
  if (GetParam().noPlayer) {
    scene.manager().player = nullptr;
    scene.player().SetTag("Untagged");
  }
  // Far beyond the 151 at which a plain walker is destroyed, so only the case's own setting can
  // keep this one.
  man.transform().SetPosition({0, 0, 500});
  Handle<GameObject> handle(&man);
  scene.Run(0.1f);
  EXPECT_TRUE(handle);
}

INSTANTIATE_TEST_SUITE_P(Flags, DestroyGameObjectKeptTest,
                         testing::Values(KeptCase{"StaticMan", true, false, false},
                                         KeptCase{"Auto", false, true, false},
                                         KeptCase{"NoPlayer", false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DestroyGameObjectTest, SwitchingOffNeverTakesTheCounterBelowZero) {
  TrafficScene scene;
  GameObject& car = traffic_test::Car(scene.world());
  car.SetActive(false);
  EXPECT_EQ(scene.manager().currentVehicles, 0);
  auto& chase = *car.GetComponent<DestroyGameObject>();
  // Moves the car to the chase counter. From 2, one countdown leaves 1, while a double one would
  // leave 0.
  chase.PoliceChase = true;
  scene.manager().currentCahseVehicles = 2;
  car.SetActive(true);
  car.SetActive(false);
  EXPECT_EQ(scene.manager().currentCahseVehicles, 1);
}

}  // namespace
}  // namespace ark
