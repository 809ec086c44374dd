// A helicopter lifting a cage at its pick-up point and setting it down at the drop point, the
// two points completing the level's checkpoint chain.

#include "level/PickAnimal.h"

#include <gtest/gtest.h>

#include <string>

#include "level/Checkpoint.h"
#include "level/CheckpointController.h"
#include "level/HeliTrigger.h"
#include "level/LookAtTargetController.h"
#include "level_test_scene.h"
#include "platform/log.h"
#include "platform/transform.h"
#include "support/physics_test_scene.h"

namespace ark {
namespace {

using level_test::LevelScene;
using physics_test::ExpectNear;

// A helicopter level whose one objective is the chain: pick-up point, then drop point.
class PickAnimalTest : public ::testing::Test {
 protected:
  // Everything is wired here before Begin() starts the scene, so a test that needs a different
  // setup must change it before calling Begin().
  PickAnimalTest() {
    scene.AddVehicle();
    heli = &scene.AddHelicopter();
    auto& contact = heli->AddComponent<BoxCollider>();
    contact.isTrigger = true;
    contact.size = {3, 4, 5};
    // The carrying pose is a child of the helicopter, so its local position and rotation are
    // exactly what a lifted cage should end up with. The 30 degree turn matters: with no turn, a
    // lift that left the rotation alone could go unnoticed.
    carrying = &scene.world.CreateObject("CagePosition", &heli->transform());
    carrying->transform().SetLocalPosition({0, -3, 0.5f});
    carrying->transform().SetLocalEulerAngles({0, 30, 0});
    heli->AddComponent<HeliTrigger>().CagePosition = carrying;

    GameObject& level = scene.AddLevel(LevelType::Heli, 0, {0, 6, -20});
    GameObject& fly = scene.AddObjective(level, "Fly the sheep over");
    scene.AddObjective(level, "Done");
    // The pick-up cage stands from the start, while the one at the drop point stays hidden until
    // the delivery.
    cage = &Cage(fly, "Cage", {0, 0.5f, 10}, true);
    dropCage = &Cage(fly, "DropCage", {0, 0.5f, 40}, false);
    pickCheckpoint = &Point(fly, "Pick", {0, 2, 10}, *cage, false);
    dropCheckpoint = &Point(fly, "Drop", {0, 2, 40}, *dropCage, true);
    // Point() gives each checkpoint a single child, the trigger volume, so child 0 is the object
    // that carries PickAnimal.
    pickPoint = &pickCheckpoint->transform().GetChild(0)->gameObject();
    dropPoint = &dropCheckpoint->transform().GetChild(0)->gameObject();
    GameObject& arrow = scene.world.CreateObject("Arrow", &fly.transform());
    chain = &fly.AddComponent<CheckpointController>();
    chain->Arrow = &arrow.AddComponent<LookAtTargetController>();
    // The order of this list is the order of the chain: the first entry is current after the start
    // and the second stays switched off until the first is done.
    chain->CheckpointsList = {pickCheckpoint, dropCheckpoint};
  }

  // A cage whose first child (the animal) is hidden; at a drop point the whole cage is hidden.
  GameObject& Cage(GameObject& objective, const std::string& name, Vec3 at, bool standing) {
    GameObject& cage = scene.world.CreateObject(name, &objective.transform());
    cage.transform().SetPosition(at);
    // The animal has to be the first child, because the tests look it up with GetChild(0).
    scene.world.CreateObject("Sheep", &cage.transform()).SetActive(false);
    cage.SetActive(standing);
    return cage;
  }
  // A checkpoint (no volume of its own) with the point's 6 m trigger cube as its child.
  Checkpoint& Point(GameObject& objective, const std::string& name, Vec3 at, GameObject& its_cage,
                    bool drop) {
    // The notification sits on the parent and the trigger on a child, so the point can be switched
    // off separately from its checkpoint.
    GameObject& checkpoint = scene.world.CreateObject(name + "Checkpoint", &objective.transform());
    auto& notification = checkpoint.AddComponent<Checkpoint>();
    GameObject& volume = scene.world.CreateObject(name, &checkpoint.transform());
    volume.transform().SetPosition(at);
    auto& box = volume.AddComponent<BoxCollider>();
    // The cubes reach 3 m either way along z, from 7 to 13 at the pick-up and from 37 to 43 at the
    // drop, so the helicopter cannot touch both at once.
    box.size = {6, 6, 6};
    box.isTrigger = true;
    auto& point = volume.AddComponent<PickAnimal>();
    point.Cage = &its_cage;
    point.checkpoint = &notification;
    point.isDrop = drop;
    return notification;
  }

  void Begin() {
    scene.Start();
    // An open objective panel holds game time at zero, so the panels are closed before anything is
    // moved.
    scene.CloseObjectivePanels();
  }
  void FlyTo(const GameObject& point) {
    // The helicopter is placed in the volume rather than flown there, and the steps that follow
    // let the contact be noticed and handled.
    heli->transform().SetPosition(point.transform().position());
    scene.Step(2);
  }

  LevelScene scene;
  GameObject* heli = nullptr;
  GameObject* carrying = nullptr;
  GameObject* cage = nullptr;
  GameObject* dropCage = nullptr;
  Checkpoint* pickCheckpoint = nullptr;
  Checkpoint* dropCheckpoint = nullptr;
  GameObject* pickPoint = nullptr;
  GameObject* dropPoint = nullptr;
  CheckpointController* chain = nullptr;
};

TEST_F(PickAnimalTest, TheCageIsLiftedToTheCarryingPoseAndSetDownAtTheDropPoint) {
  Begin();
  ASSERT_EQ(chain->CurrentCheckpoint.get(), pickCheckpoint);
  EXPECT_FALSE(dropCheckpoint->gameObject().activeSelf());

  FlyTo(*pickPoint);
  EXPECT_EQ(cage->transform().parent(), &heli->transform());
  ExpectNear(cage->transform().localPosition(), carrying->transform().localPosition(), 1e-4f);
  // The dot product of two unit quaternions is the cosine of half the angle between them. A cage
  // left 30 degrees off would give about 0.966, far outside the tolerance.
  EXPECT_NEAR(glm::dot(cage->transform().localRotation(), carrying->transform().localRotation()), 1,
              1e-5f);
  EXPECT_TRUE(cage->transform().GetChild(0)->gameObject().activeSelf()) << "the sheep shows";
  EXPECT_EQ(heli->GetComponent<HeliTrigger>()->cageObject.get(), cage);
  EXPECT_FALSE(pickPoint->activeSelf());
  // The id starts at 0 and grows by one with each finished point, so it is also the index of the
  // current one. After the drop it reads 2, one past the end of the list.
  EXPECT_EQ(chain->CheckpointId, 1);
  EXPECT_EQ(chain->CurrentCheckpoint.get(), dropCheckpoint);
  EXPECT_TRUE(dropCheckpoint->gameObject().activeSelf());

  // Carried along with the helicopter.
  heli->transform().Translate({0, 0, 15});
  // The move takes the helicopter from z = 10 to z = 25, still clear of the drop volume that
  // begins at z = 37, so only the parenting is tested here.
  scene.Step();
  ExpectNear(cage->transform().localPosition(), carrying->transform().localPosition(), 1e-4f);

  FlyTo(*dropPoint);
  // Delivery is a swap: the carried cage is hidden and the one waiting at the drop point is shown
  // in its place.
  EXPECT_FALSE(cage->activeSelf());
  EXPECT_TRUE(dropCage->activeSelf());
  EXPECT_FALSE(dropPoint->activeSelf());
  EXPECT_EQ(chain->CheckpointId, 2);
  EXPECT_EQ(scene.level().currentobjective, 0) << "the objective advances 3 s later";
  // The extra 0.1 s carries the run just past the 3 s delay.
  scene.Run(3.1f);
  EXPECT_EQ(scene.level().currentobjective, 1);
}

// Only the helicopter lifts a cage: other contacts leave the point, the cage and the chain be.
TEST_F(PickAnimalTest, ContactsOtherThanTheHelicoptersAreIgnored) {
  const struct {
    const char* tag;
    const char* error;  // nullptr: ignored silently
  } cases[] = {
      {"TpsPlayer", nullptr},
      {"Player", "/Pick': 'Probe' has no HeliTrigger"},
  };
  Begin();
  GameObject& probe = scene.world.CreateObject("Probe");
  probe.transform().SetPosition({0, 2, -40});
  probe.AddComponent<BoxCollider>();
  // A kinematic body stays where it is put, so gravity cannot pull the probe out of the volume.
  probe.AddComponent<Rigidbody>().isKinematic = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    probe.SetTag(c.tag);
    // A fresh capture for each case keeps an error logged by one from counting in the next.
    LogCapture log;
    probe.transform().SetPosition(pickPoint->transform().position());
    scene.Step(2);
    EXPECT_TRUE(pickPoint->activeSelf());
    EXPECT_NE(cage->transform().parent(), &heli->transform());
    EXPECT_FALSE(cage->transform().GetChild(0)->gameObject().activeSelf());
    EXPECT_EQ(chain->CheckpointId, 0);
    EXPECT_EQ(log.ContainsError("PickAnimal"), c.error != nullptr);
    if (c.error) {
      EXPECT_TRUE(log.ContainsError(c.error));
    }
    // The probe leaves the volume between cases so that the next tag arrives with a new entry.
    probe.transform().SetPosition({0, 2, -40});
    scene.Step(2);
  }
}

}  // namespace
}  // namespace ark
