/*
 * Tests how a bike's rider comes loose. The Bike fixture builds a small world with a rider and an
 * arm parented under a bike, and each test then clears driving, calls deadRider or PlayerRagDoll,
 * or switches the bike off and on. Clearing driving takes effect in a later world step, so those
 * tests step before looking at bodies, velocity, parent and sound, while deadRider and
 * PlayerRagDoll show their result at once. A loosened rider stays in the world for about ten
 * seconds, which the long stepping loops measure.
 */
#include "level/BikeComponents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/game_object.h"
#include "platform/layers.h"
#include "platform/physics.h"
#include "platform/traffic.h"
#include "platform/transform.h"
#include "platform/world.h"

namespace ark {
namespace {

constexpr float kStep = 0.02f;

// Makes a quiet clip in memory. Its 500 samples at a frequency of 1000 last far longer than one
// 0.02 s step, so a cry that starts in a step is still playing when the test looks.
AudioClip Cry(const std::string& name) {
  AudioClipData data;
  data.name = name;
  data.frequency = 1000;
  data.samples.assign(500, 0.01f);
  return AudioClip::FromData(std::move(data));
}

// A bike heading +Z with a two-part rider: a kinematic torso (the force point, with the voice)
// and a kinematic arm below it, their colliders off while riding.
struct Bike {
  // The traffic driver on the bike asks for the game's layers by name.
  bool layers = Layers::LoadFile(std::string(ARK_CONTENT_DIR) + "/layers.json");
  // Members are initialised in the order they are declared, so the layers file is read before the
  // world exists, and the world exists before the references below are bound to its objects.
  World world;
  GameObject& bike = world.CreateObject("Bike");
  GameObject& rider = world.CreateObject("Rider", &bike.transform());
  GameObject& arm = world.CreateObject("Arm", &rider.transform());
  BikeComponents* parts = nullptr;
  AIVehicle* driver = nullptr;

  explicit Bike(VehicleStatus status) {
    // The bike is assembled while inactive, so its status, rider, force point and clips are all in
    // place when it is switched on below.
    bike.SetActive(false);
    driver = &bike.AddComponent<AIVehicle>();
    driver->vehicleStatus = status;
    for (GameObject* part : {&rider, &arm}) {
      auto& body = part->AddComponent<Rigidbody>();
      body.isKinematic = true;
      body.useGravity = false;
      part->AddComponent<BoxCollider>().SetEnabled(false);
    }
    rider.transform().SetLocalPosition({0, 1, 0});
    auto& voice = rider.AddComponent<AudioSource>();
    voice.playOnAwake = false;
    parts = &bike.AddComponent<BikeComponents>();
    parts->driver = &rider;
    parts->forcePoint = rider.GetComponent<Rigidbody>();
    parts->deathSoundClips = {Cry("cry_a"), Cry("cry_b")};
    bike.SetActive(true);
    world.Step(kStep);
  }

  // True only when both parts have left the kinematic state and have their colliders on. A false
  // result therefore proves just that at least one part is still held.
  bool Limp() const {
    for (const GameObject* part : {&rider, &arm})
      if (part->GetComponent<Rigidbody>()->isKinematic ||
          !part->GetComponent<BoxCollider>()->enabled())
        return false;
    return true;
  }
  AudioSource& voice() const { return *rider.GetComponent<AudioSource>(); }
};

struct ThrowCase {
  const char* name;
  VehicleStatus status;
  bool cries;
};

class BikeComponentsThrowTest : public testing::TestWithParam<ThrowCase> {};

TEST_P(BikeComponentsThrowTest, ClearingDrivingThrowsTheRiderBackOnce) {
  Bike bike(GetParam().status);
  // The handle turns false once the rider is destroyed, so it can be tested at the end, where a
  // plain reference would dangle.
  Handle<GameObject> rider(&bike.rider);
  bike.parts->driving = false;
  bike.world.Step(kStep);
  EXPECT_TRUE(bike.Limp());
  const Vec3 fling = bike.rider.GetComponent<Rigidbody>()->velocity();
  // The bike heads along +Z, so a negative z velocity is a throw backwards.
  EXPECT_NEAR(fling.z, -40, 0.5f);
  EXPECT_EQ(bike.rider.transform().parent(), nullptr);
  // The rider sat 1 m above the bike and must keep its world position when it loses its parent;
  // the slack covers the movement of one step.
  EXPECT_NEAR(bike.rider.transform().position().y, 1, 0.1f);
  EXPECT_FALSE(bike.parts->driver);
  EXPECT_EQ(bike.voice().isPlaying(), GetParam().cries);
  if (GetParam().cries) {
    const std::string cry = bike.voice().clip.name();
    EXPECT_TRUE(cry == "cry_a" || cry == "cry_b") << cry;
  }
  // A later clear finds no rider: nothing more happens.
  bike.voice().Stop();
  // Set to true first so that the next line is again a change from true to false, as in the first
  // throw.
  bike.parts->driving = true;
  bike.parts->driving = false;
  bike.world.Step(kStep);
  EXPECT_FALSE(bike.voice().isPlaying());
  // 475 steps plus the two above make 9.54 s, when the rider must still exist; the 30 steps of the
  // next loop bring it to 10.14 s, when it must be gone.
  for (int i = 0; i < static_cast<int>(9.5f / kStep); ++i) bike.world.Step(kStep);
  EXPECT_TRUE(rider);
  for (int i = 0; i < static_cast<int>(0.6f / kStep); ++i) bike.world.Step(kStep);
  EXPECT_FALSE(rider);
  EXPECT_TRUE(bike.bike.activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Statuses, BikeComponentsThrowTest,
                         testing::Values(ThrowCase{"RiddenByTraffic", VehicleStatus::AI, true},
                                         ThrowCase{"Chasing", VehicleStatus::ChasePlayer, true},
                                         ThrowCase{"EmptyOn", VehicleStatus::EmptyOn, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BikeComponentsTest, NoCryWithoutClips) {
  Bike bike(VehicleStatus::AI);
  bike.parts->deathSoundClips.clear();
  bike.parts->driving = false;
  bike.world.Step(kStep);
  EXPECT_TRUE(bike.Limp());
  EXPECT_FALSE(bike.voice().isPlaying());
}

TEST(BikeComponentsTest, DeadRiderGoesLimpWithoutPushOrCry) {
  Bike bike(VehicleStatus::AI);
  Handle<GameObject> rider(&bike.rider);
  bike.parts->deadRider();
  EXPECT_EQ(bike.driver->vehicleStatus, VehicleStatus::EmptyOn);
  // Checked without a step in between, since deadRider must loosen the rider within the call.
  EXPECT_TRUE(bike.Limp());
  EXPECT_FALSE(bike.parts->driver);
  EXPECT_EQ(bike.rider.transform().parent(), nullptr);
  bike.world.Step(kStep);
  // One step under ordinary gravity would add about 0.2 m/s, so this bound rules out both a push
  // and a fall.
  EXPECT_NEAR(glm::length(bike.rider.GetComponent<Rigidbody>()->velocity()), 0, 1e-3f);
  EXPECT_FALSE(bike.voice().isPlaying());
  // Again, with the rider gone: only the status is set.
  bike.driver->vehicleStatus = VehicleStatus::AI;
  bike.parts->deadRider();
  EXPECT_EQ(bike.driver->vehicleStatus, VehicleStatus::EmptyOn);
  for (int i = 0; i < static_cast<int>(10.2f / kStep); ++i) bike.world.Step(kStep);
  EXPECT_FALSE(rider);
}

TEST(BikeComponentsTest, SwitchedOnAgainTheBikeIsRiddenAsAtFirst) {
  // Hit and despawned in the same frame: the throw never ran. Back in traffic, the rider sits
  // on, with the status the bike first had.
  Bike bike(VehicleStatus::AI);
  // No step follows before the bike is switched off, so the cleared flag is still pending at that
  // moment.
  bike.parts->driving = false;
  bike.driver->vehicleStatus = VehicleStatus::EmptyOn;
  bike.bike.SetActive(false);
  bike.bike.SetActive(true);
  bike.world.Step(kStep);
  EXPECT_TRUE(bike.parts->driving);
  EXPECT_EQ(bike.parts->driver.get(), &bike.rider);
  EXPECT_FALSE(bike.Limp());
  EXPECT_FALSE(bike.voice().isPlaying());
  EXPECT_EQ(bike.driver->vehicleStatus, VehicleStatus::AI);
}

TEST(BikeComponentsTest, PlayerRagDollStopsTheAnimatorAndGoesLimp) {
  Bike bike(VehicleStatus::AI);
  GameObject& model = bike.world.CreateObject("PlayerRider");
  auto& animator = model.AddComponent<Animator>();
  auto& body = model.AddComponent<Rigidbody>();
  body.isKinematic = true;
  model.AddComponent<BoxCollider>().SetEnabled(false);
  bike.parts->player = &model;
  bike.parts->PlayerRagDoll();
  EXPECT_FALSE(animator.enabled());
  EXPECT_FALSE(body.isKinematic);
  EXPECT_TRUE(model.GetComponent<BoxCollider>()->enabled());
  // The bike's own rider stays in place, because only the model set as player goes limp here.
  EXPECT_TRUE(bike.parts->driver);
}

}  // namespace
}  // namespace ark
