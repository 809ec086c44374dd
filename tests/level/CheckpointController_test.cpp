// The checkpoint chain reached one checkpoint after another, and its guidance arrow.

#include "level/CheckpointController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "level/Checkpoint.h"
#include "level/LookAtTargetController.h"
#include "level_test_scene.h"
#include "platform/transform.h"

namespace ark {
namespace {

using level_test::LevelScene;

// Heading of the arrow's forward toward `target`, in degrees; 0 = straight at it.
float DegreesOff(const Transform& arrow, const Transform& target) {
  // The two positions must differ, because normalising a zero vector gives no usable direction.
  const Vec3 to = glm::normalize(target.position() - arrow.position());
  // Rounding can lift the dot product of two unit vectors slightly above 1, where acos returns
  // NaN; the cap turns that into 0 degrees.
  return glm::degrees(std::acos(std::fmin(1.0f, glm::dot(arrow.forward(), to))));
}

// A driving level whose first objective is a chain of three checkpoints; a small kinematic
// body stands in for the player's vehicle and is moved into them.
class CheckpointControllerTest : public ::testing::Test {
 protected:
  // The chain gets its arrow and checkpoints before the scene starts, and the objective panels are
  // closed so that play runs. The probe is added last, 30 m short of the first checkpoint, so
  // nothing is reached during setup.
  CheckpointControllerTest() {
    scene.AddVehicle();
    GameObject& level = scene.AddLevel(LevelType::Drive, 0);
    GameObject& route = scene.AddObjective(level, "Follow the arrow");
    scene.AddObjective(level, "Done");
    // Neighbouring points are at least 10 m apart and the boxes are 4 m wide, so a probe centred
    // in one box stays clear of the next.
    for (const Vec3 at : {Vec3{0, 1, 10}, Vec3{10, 1, 10}, Vec3{10, 1, 30}}) {
      GameObject& point = scene.world.CreateObject("Checkpoint", &route.transform());
      point.transform().SetPosition(at);
      auto& box = point.AddComponent<BoxCollider>();
      box.size = {4, 4, 4};
      box.isTrigger = true;
      checkpoints.push_back(&point.AddComponent<Checkpoint>());
    }
    arrow = &scene.world.CreateObject("Arrow", &route.transform());
    arrow->transform().SetPosition({0, 1, 0});
    chain = &route.AddComponent<CheckpointController>();
    chain->Arrow = &arrow->AddComponent<LookAtTargetController>();
    chain->CheckpointsList.assign(checkpoints.begin(), checkpoints.end());
    scene.Start();
    scene.CloseObjectivePanels();
    probe = &scene.world.CreateObject("Probe");
    probe->transform().SetPosition({0, 1, -20});
    probe->AddComponent<BoxCollider>();
    probe->AddComponent<Rigidbody>().isKinematic = true;
  }

  // Jumps the probe to the checkpoint's centre, then steps so that physics can report the contact
  // and the chain can react to it.
  void Reach(const Checkpoint& checkpoint) {
    probe->transform().SetPosition(checkpoint.transform().position());
    scene.Step(2);
  }
  // One flag for each checkpoint in chain order, so a single comparison covers both the one that
  // should show and those that should not.
  std::vector<bool> Shown() const {
    std::vector<bool> shown;
    for (const Checkpoint* c : checkpoints) shown.push_back(c->gameObject().activeSelf());
    return shown;
  }

  LevelScene scene;
  std::vector<Checkpoint*> checkpoints;
  GameObject* arrow = nullptr;
  GameObject* probe = nullptr;
  CheckpointController* chain = nullptr;
};

TEST_F(CheckpointControllerTest, EachCheckpointReachedShowsTheNextWithTheArrowPointingAtIt) {
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    std::vector<bool> expected(3, false);
    expected[static_cast<std::size_t>(i)] = true;
    EXPECT_EQ(Shown(), expected);
    EXPECT_EQ(chain->CheckpointId, i);
    EXPECT_EQ(chain->CurrentCheckpoint.get(), checkpoints[static_cast<std::size_t>(i)]);
    const Transform& target = checkpoints[static_cast<std::size_t>(i)]->transform();
    // The arrow may turn gradually, so it gets a second to settle before its heading is measured.
    scene.Run(1);
    EXPECT_LT(DegreesOff(arrow->transform(), target), 1);
    Reach(*checkpoints[static_cast<std::size_t>(i)]);
  }
  // A checkpoint already passed no longer moves the chain.
  checkpoints[0]->CheckpointActivated.Raise();
  // The loop reached checkpoints 0 and 1, which leaves the chain at 2. Raising checkpoint 0 by
  // hand must neither move it on nor bring an earlier checkpoint back.
  EXPECT_EQ(chain->CheckpointId, 2);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(scene.level().currentobjective, 0);
}

TEST_F(CheckpointControllerTest, TheLastCheckpointHidesTheArrowAndAdvancesThreeSecondsOfPlayLater) {
  for (Checkpoint* checkpoint : checkpoints) Reach(*checkpoint);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false}));
  EXPECT_FALSE(arrow->activeSelf());
  // The chain must also have taken its subscription off the last checkpoint, so a repeated contact
  // cannot start a second advance.
  EXPECT_TRUE(checkpoints[2]->CheckpointActivated.empty());

  // 1.5 s before the pause and 1.4 s after it make 2.9 s of play, just short of the three seconds;
  // the last 0.2 s crosses the limit. The 5 s spent paused would have passed it long before if
  // they counted.
  scene.Run(1.5f);
  scene.hud().ShowPause();
  scene.Run(5);
  EXPECT_EQ(scene.level().currentobjective, 0) << "paused: the advance waits";
  scene.hud().Resume();
  scene.Run(1.4f);
  EXPECT_EQ(scene.level().currentobjective, 0);
  scene.Run(0.2f);
  EXPECT_EQ(scene.level().currentobjective, 1);
}

TEST_F(CheckpointControllerTest, ARemovedChainIsNoLongerCalledByItsCheckpoint) {
  // The component is removed while its checkpoints live on, so a subscription left behind would
  // call into a destroyed object. The step lets the removal finish before the list is checked.
  scene.world.Destroy(*chain);
  scene.Step();
  EXPECT_TRUE(checkpoints[0]->CheckpointActivated.empty());
  Reach(*checkpoints[0]);
  // With the chain gone nobody answers the contact, so the first checkpoint stays visible and the
  // second stays hidden.
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
}

TEST(LookAtTargetControllerTest, TurnsTowardTheTargetByFrameTimeTimesDampingOrAtOnce) {
  // With smoothing, the share of the turn made in a frame is frame time times a damping of 6. At
  // 0.02 s that is 0.12 of 90 degrees, or 10.8; at 0.5 s the product is 3, which has to be held to
  // one whole turn.
  const struct {
    bool smooth;
    bool target;
    float frame;           // [Units: s]
    float degrees_turned;  // in one frame, from facing +z to a target on +x
  } cases[] = {
      {true, true, 0.02f, 90 * 0.02f * 6},
      {true, true, 0.5f, 90},  // a long frame turns all the way, not past the target
      {false, true, 0.02f, 90},
      {true, false, 0.02f, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "smooth " << c.smooth << " target " << c.target << " frame " << c.frame);
    World world;
    GameObject& goal = world.CreateObject("Goal");
    goal.transform().SetPosition({10, 0, 0});
    GameObject& object = world.CreateObject("Arrow");
    auto& arrow = object.AddComponent<LookAtTargetController>();
    arrow.smooth = c.smooth;
    if (c.target) arrow.Target = &goal;
    world.Step(c.frame);
    // The arrow starts 90 degrees off its target, so what is missing from 90 is the angle it has
    // turned.
    EXPECT_NEAR(90 - DegreesOff(object.transform(), goal.transform()), c.degrees_turned, 0.01f);
  }
}

}  // namespace
}  // namespace ark
