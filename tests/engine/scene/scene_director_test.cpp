/*
 * Loads small fixture scenes through a SceneDirector and checks when the open scene gives way to
 * the next. Every test starts with Boot open, then asks for another scene at once, at the end of a
 * frame or in the background, and looks for objects by name to tell which scene is there.
 * Components in the fixtures add their object's name to a shared list when torn down, which shows
 * what a load removed. Failed requests must leave the open scene whole.
 */
#include "engine/scene/scene_director.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/log.h"
#include "platform/registry.h"
#include "platform/world.h"

namespace ark {
namespace {

// Global because the markers are gone by the time a test asks about them. It outlives each test,
// so it has to be cleared before use.
std::vector<std::string> destroyed;

// Marks the objects of the fixture scenes; notes when its object is torn down.
class SceneMarker : public Component {
 public:
  void OnDestroy() override { destroyed.push_back(gameObject().name()); }
};

// Asks for an immediate load from inside a frame.
class EagerLoader : public Component {
 public:
  // Starts true, so a false afterwards proves that Update ran and the load was turned down.
  bool result = true;
  void Update() override { result = dynamic_cast<SceneDirector&>(scenes()).LoadNow("Pens"); }
};

}  // namespace

ARK_REGISTER_COMPONENT(SceneMarker, {})

namespace {

const std::string kContent = std::string(ARK_TEST_FIXTURES) + "/scenes";

class SceneDirectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    destroyed.clear();
    ASSERT_TRUE(director.LoadNow("Boot")) << director.lastError();
  }

  bool Has(std::string_view name) const { return world.Find(name) != nullptr; }

  // Steps frames until `op` is done, giving the background reader time between frames.
  void StepUntilDone(const std::shared_ptr<AsyncOperation>& op) {
    // With 2 ms of sleep per frame, the loop gives the reader at least a second before the check
    // below fails.
    for (int i = 0; i < 500 && !op->isDone(); ++i) {
      const bool boot_was_open = Has("Keeper");
      world.Step(0.02f);
      // Before the load is done the old scene is whole; the frame that finishes it ends with
      // the new scene alone.
      EXPECT_EQ(Has("Pen"), op->isDone() && !op->failed());
      if (!op->isDone()) {
        EXPECT_EQ(Has("Keeper"), boot_was_open);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // A failing ASSERT leaves only this helper, not the test that called it, which goes on with
    // its own checks.
    ASSERT_TRUE(op->isDone());
  }

  World world;
  // Declared after the world, since Install needs a finished one; members are initialised in the
  // order written.
  SceneDirector& director = SceneDirector::Install(world, kContent);
};

TEST_F(SceneDirectorTest, BuildOrderGivesNamesAndIndices) {
  EXPECT_EQ(director.activeSceneName(), "Boot");
  EXPECT_EQ(director.activeSceneBuildIndex(), 0);
  EXPECT_EQ(director.SceneNameAt(1), "Yard");
  EXPECT_EQ(director.SceneNameAt(2), "Pens");
  // An index past the end yields an empty name rather than an error, so callers can count up until
  // they meet one.
  EXPECT_EQ(director.SceneNameAt(3), "");
  EXPECT_EQ(&world.scenes(), &director);

  ASSERT_TRUE(director.LoadNow("Loose"));
  // Loose can be loaded by name without being in the build order, and then has index -1.
  EXPECT_EQ(director.activeSceneBuildIndex(), -1);
  EXPECT_TRUE(Has("Stray"));
}

TEST_F(SceneDirectorTest, LoadByNameOrIndexReplacesTheSceneButKeepsSurvivors) {
  // A string of digits is taken as a build index, so "2" and "Pens" open the same scene.
  for (const char* which : {"Pens", "2"}) {
    ASSERT_TRUE(director.LoadNow("Boot"));
    // Opening Boot again has just torn down the previous scene's objects, which must not count
    // here.
    destroyed.clear();
    director.DontDestroyOnLoad(*world.Find("Keeper/Lantern"));  // keeps its root
    ASSERT_TRUE(director.LoadNow(which)) << which;
    EXPECT_EQ(director.activeSceneName(), "Pens");
    EXPECT_EQ(director.activeSceneBuildIndex(), 2);
    EXPECT_TRUE(Has("Pen"));
    EXPECT_TRUE(Has("Trough"));
    EXPECT_FALSE(Has("Gatehouse"));
    EXPECT_TRUE(Has("Keeper/Lantern"));
    // Protecting the Lantern saved its whole root, so Keeper is missing from the list.
    EXPECT_EQ(destroyed, std::vector<std::string>{"Gatehouse"});
    // The survivor would otherwise still be there when the next pass loads Boot, which brings a
    // Keeper of its own.
    world.DestroyImmediate(*world.Find("Keeper"));
  }
}

TEST_F(SceneDirectorTest, LoadSceneTakesEffectAtTheEndOfTheFrame) {
  director.LoadScene("Pens");
  EXPECT_TRUE(Has("Keeper"));
  world.Step(0.02f);
  EXPECT_TRUE(Has("Pen"));
  EXPECT_FALSE(Has("Keeper"));

  // The request by index waits as well: the name changes only after the step.
  director.LoadScene(0);
  EXPECT_EQ(director.activeSceneName(), "Pens");
  world.Step(0.02f);
  EXPECT_EQ(director.activeSceneName(), "Boot");
  EXPECT_TRUE(Has("Keeper"));
}

TEST_F(SceneDirectorTest, UnknownSceneLeavesTheOpenSceneUntouched) {
  LogCapture log;
  EXPECT_FALSE(director.LoadNow("Nowhere"));
  EXPECT_NE(director.lastError().find("Scene 'Nowhere' is not loaded"), std::string::npos);
  EXPECT_FALSE(director.LoadNow("7"));
  EXPECT_NE(director.lastError().find("build index 7 is outside"), std::string::npos);
  // LoadScene returns nothing, so its failure can be seen only in the log. The async calls hand
  // back an operation that is already done and failed.
  director.LoadScene("Nowhere");
  director.LoadScene(-1);
  auto op = director.LoadSceneAsync("Nowhere");
  EXPECT_TRUE(op->isDone());
  EXPECT_TRUE(op->failed());
  EXPECT_TRUE(director.LoadSceneAsync(9)->failed());
  // A bad request that had been queued after all would take effect in this frame.
  world.Step(0.02f);
  EXPECT_TRUE(Has("Keeper"));
  EXPECT_EQ(director.activeSceneName(), "Boot");
  EXPECT_TRUE(destroyed.empty());
  EXPECT_TRUE(log.ContainsError("the open scene 'Boot' stays"));
}

TEST_F(SceneDirectorTest, ImmediateLoadInsideAFrameIsRefused) {
  // The loader's Update runs within Step, where LoadNow must refuse: replacing the scene there
  // would destroy objects in the middle of their own frame.
  auto& loader = world.CreateObject("Loader").AddComponent<EagerLoader>();
  world.Step(0.02f);
  EXPECT_FALSE(loader.result);
  EXPECT_TRUE(Has("Keeper"));
  EXPECT_NE(director.lastError().find("inside a frame"), std::string::npos);
}

TEST_F(SceneDirectorTest, AsyncLoadReplacesTheSceneAtAFrameBoundary) {
  auto op = director.LoadSceneAsync("Pens");
  EXPECT_FALSE(op->isDone());
  EXPECT_TRUE(Has("Keeper"));
  StepUntilDone(op);
  EXPECT_FALSE(op->failed());
  EXPECT_FLOAT_EQ(op->progress(), 1);
  EXPECT_EQ(director.activeSceneName(), "Pens");
  EXPECT_FALSE(Has("Keeper"));
}

TEST_F(SceneDirectorTest, AsyncLoadWaitsAtNinetyPercentUntilActivationIsAllowed) {
  auto op = director.LoadSceneAsync(2);
  // Must be set before the first step, or the load could finish without waiting.
  op->allowSceneActivation = false;
  for (int i = 0; i < 500 && op->progress() < 0.9f; ++i) {
    world.Step(0.02f);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  // Further frames must not move a held operation on; once it is released, a single step completes
  // it.
  for (int i = 0; i < 3; ++i) world.Step(0.02f);
  EXPECT_FALSE(op->isDone());
  EXPECT_TRUE(Has("Keeper"));

  op->allowSceneActivation = true;
  world.Step(0.02f);
  EXPECT_TRUE(op->isDone());
  EXPECT_TRUE(Has("Pen"));
}

TEST_F(SceneDirectorTest, AsyncLoadOfABadFileFailsAndTheOpenSceneStays) {
  LogCapture log;
  auto op = director.LoadSceneAsync("Broken");
  // The helper also checks in each frame that no Pen appears and that Keeper stays.
  StepUntilDone(op);
  EXPECT_TRUE(op->failed());
  EXPECT_TRUE(Has("Keeper"));
  EXPECT_TRUE(log.ContainsError("Broken.json: object 'Cart', field 'components[0]'"));
  EXPECT_EQ(director.lastError(), log.Lines().back().text);
}

}  // namespace
}  // namespace ark
