// Animals walked into loading bays and pens, stowed in the truck and released again.

#include "level/ParkAnimal.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "level/ActiveLoadedAnimal.h"
#include "level/ThirdPersonTrigger.h"
#include "level_test_scene.h"
#include "platform/animation.h"
#include "platform/log.h"
#include "platform/transform.h"
#include "support/physics_test_scene.h"

namespace ark {
namespace {

using level_test::LevelScene;
using physics_test::ExpectNear;

// A third-person level whose truck is parked at the origin, its length along x; animals start
// 8 m behind it (-z).
class AnimalLevel {
 public:
  AnimalLevel() {
    level = &scene.AddLevel(LevelType::ThirdPerson, 0, {0, 0.8f, 0});
    truck = &scene.AddVehicle();
    // The compass is never turned, so stick input taken relative to it keeps pointing along the
    // world axes.
    compass = &scene.world.CreateObject("Compass");
  }

  // A steerable animal at `at` inside `objective`; W walks it toward +z.
  GameObject& Animal(GameObject& objective, const std::string& name, Vec3 at) {
    // The animal starts as a child of its objective, so a bay has to move it to another parent if
    // it is to outlast that objective.
    GameObject& animal = scene.world.CreateObject(name, &objective.transform());
    animal.SetTag("TpsPlayer");
    animal.transform().SetPosition(at);
    animal.AddComponent<ThirdPersonTrigger>();
    animal.AddComponent<WalkerController>();
    animal.AddComponent<WalkerInput>().cameraObject = compass;
    GameObject& model = scene.world.CreateObject("Model", &animal.transform());
    auto& animator = model.AddComponent<Animator>();
    // ExpectFrozen reads these two parameters back: a stowed animal must have "hit" set and a
    // speed of zero.
    animator.speedParameter = "InputMagnitude";
    animator.parameters = {"hit"};
    return animal;
  }
  // A 2 m trigger cube centred at `at` with a ParkAnimal; a bay's first child is its stall.
  GameObject& Volume(GameObject& parent, const std::string& name, Vec3 at, bool bay) {
    GameObject& volume = scene.world.CreateObject(name, &parent.transform());
    volume.transform().SetPosition(at);
    auto& box = volume.AddComponent<BoxCollider>();
    box.size = {2, 2, 2};
    box.isTrigger = true;
    // With MakeChild true the animal ends up as a child of the truck; with false, as for the pens,
    // it ends up under the level.
    volume.AddComponent<ParkAnimal>().MakeChild = bay;
    return volume;
  }
  GameObject& Bay(GameObject& objective, Vec3 at, Vec3 stall) {
    GameObject& bay = Volume(objective, "Bay", at, true);
    // Volume adds no children of its own, so the stall is child 0, the one the tests compare
    // against and one fault case destroys.
    GameObject& pose = scene.world.CreateObject("Stall", &bay.transform());
    pose.transform().SetPosition(stall);
    // The quarter turn differs from the animal's walking direction, so a stowed animal that kept
    // its own heading would fail the rotation check.
    pose.transform().SetEulerAngles({0, 90, 0});
    return bay;
  }
  // Objectives are numbered from 0 in the order they are added, and the tests compare
  // currentobjective with that order.
  GameObject& Objective(const std::string& statement) {
    return scene.AddObjective(*level, statement);
  }

  // Call this once the level is fully built: it starts the scene and then clears the panels that
  // come up at the start.
  void Begin() {
    scene.Start();
    scene.CloseObjectivePanels();
  }
  // Holds the animal's stick forward until `done` or `seconds` of play have passed; closes the
  // statement panel that a finished objective brings up.
  void WalkForward(GameObject& animal, float seconds = 5) {
    auto& input = *animal.GetComponent<WalkerInput>();
    input.SetMove({0, 1});
    // The index is remembered so that the loop stops on the very step that advances the objective.
    // If nothing advances, as in the fault cases, the animal walks for the full time.
    const int start = scene.level().currentobjective;
    for (int i = 0; i < static_cast<int>(seconds / level_test::kStep); ++i) {
      scene.Step();
      if (scene.level().currentobjective != start) break;
    }
    input.SetMove({0, 0});
    scene.Step();  // end of the frame: the stowed animal's body is gone
    scene.CloseObjectivePanels();
  }

  static Animator& AnimatorOf(GameObject& animal) {
    return *animal.GetComponentInChildren<Animator>(true);
  }
  // Stowing removes the Rigidbody altogether instead of making it kinematic, so a later release
  // has to add a new one. The controller and the input are switched off as well, or the animal
  // could still be steered inside the truck.
  static void ExpectFrozen(GameObject& animal) {
    EXPECT_EQ(animal.GetComponent<Rigidbody>(), nullptr);
    EXPECT_FALSE(animal.GetComponent<WalkerController>()->enabled());
    EXPECT_FALSE(animal.GetComponent<WalkerInput>()->enabled());
    EXPECT_TRUE(AnimatorOf(animal).GetBool("hit"));
    EXPECT_EQ(AnimatorOf(animal).GetFloat("InputMagnitude"), 0);
  }

  LevelScene scene;
  GameObject* level = nullptr;
  GameObject* truck = nullptr;
  GameObject* compass = nullptr;
};

// Deriving from AnimalLevel lets the tests call its helpers directly, while the fault test below
// creates its own AnimalLevel for each case.
class ParkAnimalTest : public ::testing::Test, public AnimalLevel {};

TEST_F(ParkAnimalTest, BayStowsTheAnimalFrozenAtTheStallInsideTheTruckAndAdvancesOnce) {
  GameObject& load = Objective("Load the cow");
  GameObject& cow = Animal(load, "Cow", {0, 0, -8});
  // The bay is a 2 m cube centred at z = -4, so its near face is at -5 and the cow has up to 3 m
  // to walk. The stall lies outside the cube, above the truck at the origin.
  GameObject& bay = Bay(load, {0, 1, -4}, {0.5f, 2.6f, 0});
  Objective("Drive");
  Objective("Unload");
  Begin();

  WalkForward(cow);
  ASSERT_EQ(scene.level().currentobjective, 1);
  EXPECT_EQ(scene.ActiveObjectives(), std::vector<std::string>{"Level 1 objective 2"});
  EXPECT_FALSE(bay.activeSelf());
  EXPECT_EQ(cow.transform().parent(), &truck->transform());
  ASSERT_EQ(scene.manager().AnimalList.size(), 1u);
  EXPECT_EQ(scene.manager().AnimalList[0].get(), &cow);
  ExpectFrozen(cow);
  // The bay is inactive by now, but its stall still has a valid transform to compare with.
  const Transform& stall = *bay.transform().GetChild(0);
  ExpectNear(cow.transform().position(), stall.position(), 1e-3f);
  EXPECT_NEAR(glm::dot(cow.transform().rotation(), stall.rotation()), 1, 1e-4f);

  // Carried along: the cow keeps its place in the truck while the truck moves.
  const Vec3 inTruck = cow.transform().localPosition();
  const Vec3 before = cow.transform().position();
  // The move is sqrt(36 + 9), about 6.7 m, so the 5 m threshold below holds only if the cow really
  // travelled with the truck.
  truck->transform().Translate({6, 0, 3});
  scene.Run(0.5f);
  ExpectNear(cow.transform().localPosition(), inTruck, 1e-3f);
  EXPECT_GT(glm::length(cow.transform().position() - before), 5);

  // The bay is spent: the cow placed back inside it changes nothing.
  cow.transform().SetPosition(bay.transform().position());
  scene.Run(0.5f);
  EXPECT_EQ(scene.level().currentobjective, 1);
  EXPECT_EQ(scene.manager().AnimalList.size(), 1u);
  EXPECT_EQ(cow.transform().parent(), &truck->transform());
}

// AnimalList works as a stack: the horse goes in first, the goat second, and each
// ActiveLoadedAnimal takes the last entry when its objective comes up. The pens are therefore
// ordered goat, then horse.
TEST_F(ParkAnimalTest, TwoAnimalsLoadedComeOutLastFirstEachSteerableAfterATenthOfASecond) {
  GameObject& loadA = Objective("Load the horse");
  GameObject& horse = Animal(loadA, "Horse", {-3, 0, -8});
  Bay(loadA, {-3, 1, -4}, {-0.6f, 2.6f, 0});
  GameObject& loadB = Objective("Load the goat");
  GameObject& goat = Animal(loadB, "Goat", {3, 0, -8});
  Bay(loadB, {3, 1, -4}, {0.6f, 2.6f, 0});
  GameObject& unloadGoat = Objective("Goat to its pen");
  auto& firstRelease = unloadGoat.AddComponent<ActiveLoadedAnimal>();
  // The pen shares the goat's stall x of 0.6, so walking straight along +z from the truck leads
  // into it.
  Volume(unloadGoat, "GoatPen", {0.6f, 1, 5}, false);
  GameObject& unloadHorse = Objective("Horse to its pen");
  auto& secondRelease = unloadHorse.AddComponent<ActiveLoadedAnimal>();
  Volume(unloadHorse, "HorsePen", {-0.6f, 1, 5}, false);
  GameObject& nothingLeft = Objective("Nothing left");
  // By the time this objective comes up the list is empty, so the release must leave hourse null
  // instead of taking an entry.
  auto& emptyRelease = nothingLeft.AddComponent<ActiveLoadedAnimal>();
  Objective("Done");
  Begin();

  WalkForward(horse);
  WalkForward(goat);
  ASSERT_EQ(scene.level().currentobjective, 2);
  // Finishing the second loading activates the goat's release within the same walk, so one entry
  // is left, not two.
  ASSERT_EQ(scene.manager().AnimalList.size(), 1u) << "the goat is out, the horse still in";
  EXPECT_EQ(firstRelease.hourse.get(), &goat);
  EXPECT_EQ(scene.manager().AnimalList[0].get(), &horse);

  // The goat had the walker camera already; it is steered again once 0.1 s have passed.
  const struct {
    GameObject* animal;
    // This is the camera's target before the delay ends. The goat is the last animal steered
    // before either release, so it is the target in both rows.
    GameObject* previous;
  } releases[] = {{&goat, &goat}, {&horse, &goat}};
  for (const auto& release : releases) {
    SCOPED_TRACE(release.animal->name());
    GameObject& animal = *release.animal;
    Rigidbody* body = animal.GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    // The old body was destroyed on stowing, so the trigger's reference has to be renewed along
    // with the component.
    EXPECT_EQ(animal.GetComponent<ThirdPersonTrigger>()->rigidbody.get(), body);
    EXPECT_EQ(body->mass, 50);
    EXPECT_TRUE(body->freezeRotation);
    EXPECT_FALSE(animal.GetComponent<WalkerController>()->enabled());
    EXPECT_EQ(scene.walkerCamera->target.get(), release.previous);
    // The two runs of 0.06 s fall on either side of the 0.1 s delay: control is still off after
    // the first and on after the second.
    scene.Run(0.06f);
    EXPECT_FALSE(animal.GetComponent<WalkerInput>()->enabled());
    scene.Run(0.06f);
    EXPECT_TRUE(animal.GetComponent<WalkerController>()->enabled());
    EXPECT_TRUE(animal.GetComponent<WalkerInput>()->enabled());
    EXPECT_FALSE(AnimatorOf(animal).GetBool("hit"));
    EXPECT_EQ(scene.walkerCamera->target.get(), &animal);
    // Handing back control must keep the body added at release and not replace it a second time.
    EXPECT_EQ(animal.GetComponent<Rigidbody>(), body);

    // Walks off the truck into its pen, where it stays behind with the level.
    WalkForward(animal, 8);
    EXPECT_EQ(animal.transform().parent(), &level->transform());
    ExpectFrozen(animal);
  }
  EXPECT_EQ(secondRelease.hourse.get(), &horse);
  EXPECT_EQ(scene.level().currentobjective, 4);
  EXPECT_TRUE(scene.manager().AnimalList.empty());
  EXPECT_EQ(emptyRelease.hourse.get(), nullptr);
}

TEST_F(ParkAnimalTest, ThePlayersTruckDrivingThroughABayIsIgnored) {
  GameObject& load = Objective("Load the cow");
  Animal(load, "Cow", {0, 0, -8});
  GameObject& bay = Bay(load, {0, 1, -4}, {0, 2.6f, 0});
  Begin();

  LogCapture log;
  // This puts the truck's centre at the bay's own x and z, so the two surely overlap. The vehicle
  // has to be ignored silently, which is why the test also checks that no ParkAnimal error was
  // logged.
  truck->transform().SetPosition({0, 0.8f, -4});
  scene.Run(0.5f);
  EXPECT_TRUE(bay.activeSelf());
  EXPECT_EQ(scene.level().currentobjective, 0);
  EXPECT_TRUE(scene.manager().AnimalList.empty());
  EXPECT_FALSE(log.ContainsError("ParkAnimal"));
}

// Faults in the scene: each is reported naming the bay, and the animal walks on, steerable.
TEST(ParkAnimalFaultTest, ABayThatCannotTakeTheAnimalSaysWhyAndLeavesItAsItWas) {
  struct Case {
    const char* name;
    // Breaks one thing in a level that has already started, so that each case differs from a
    // working bay in a single respect.
    std::function<void(AnimalLevel& rig, GameObject& cow, GameObject& bay)> spoil;
    const char* error;
  };
  const Case cases[] = {
      {"animal without ThirdPersonTrigger",
       [](AnimalLevel&, GameObject& cow, GameObject&) {
         cow.world().Destroy(*cow.GetComponent<ThirdPersonTrigger>());
       },
       "the entering animal 'Cow' has no ThirdPersonTrigger"},
      {"bay without a first child",
       [](AnimalLevel&, GameObject&, GameObject& bay) {
         bay.world().Destroy(bay.transform().GetChild(0)->gameObject());
       },
       "the loading bay has no first child"},
      {"no SelectedPlayer",
       [](AnimalLevel& rig, GameObject&, GameObject&) {
         rig.scene.manager().SelectedPlayer = nullptr;
       },
       "LevelManager has no SelectedPlayer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new level for each case keeps the damage done by one spoil function out of the next.
    AnimalLevel rig;
    GameObject& load = rig.Objective("Load the cow");
    GameObject& cow = rig.Animal(load, "Cow", {0, 0, -8});
    GameObject& bay = rig.Bay(load, {0, 1, -4}, {0, 2.6f, 0});
    rig.Begin();
    c.spoil(rig, cow, bay);
    // One step lets the destruction take effect before the cow starts walking.
    rig.scene.Step();

    LogCapture log;
    rig.WalkForward(cow, 3);
    // The text before the message is the end of the object's path, which ties the error to this
    // bay.
    EXPECT_TRUE(log.ContainsError(std::string("/Bay': ") + c.error));
    EXPECT_TRUE(bay.activeSelf());
    EXPECT_EQ(rig.scene.level().currentobjective, 0);
    EXPECT_TRUE(rig.scene.manager().AnimalList.empty());
    EXPECT_EQ(cow.transform().parent(), &load.transform());
    EXPECT_TRUE(cow.GetComponent<WalkerController>()->enabled());
    EXPECT_NE(cow.GetComponent<Rigidbody>(), nullptr);
    // The bay's far face is at z = -3, so passing it shows that the cow was neither stopped nor
    // moved to the stall.
    EXPECT_GT(cow.transform().position().z, -3) << "walked on through the bay";
  }
}

}  // namespace
}  // namespace ark
