/*
 * Exercises changing scenes behind a loading panel, from the request to the moment the panel is
 * gone. The fixture opens the Departure scene through a director; tests then ask its loader for
 * another scene and step frames until the panel closes. One test replaces the real load with a
 * scripted one to check the bar, and the last runs a loader in a world that has no director.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/scene/scene_director.h"
#include "kits/scene_loader_screen.h"
#include "platform/loading_screen.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/world.h"

namespace ark {
namespace {

class SceneLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(director.LoadNow("Departure")) << director.lastError(); }

  // Looks the loader up afresh on each call and dereferences it unchecked, so call it only while
  // Departure is open; a finished change to Arrival removes the object.
  SceneLoader& Loader() const { return *world.Find("Loader")->GetComponent<SceneLoader>(); }
  GameObject* Screen() const { return world.Find("Loading Screen"); }

  // Steps frames, giving the background reader time, until `done` holds; false if it never does.
  template <class Condition>
  bool StepUntil(Condition done) {
    // At most 500 frames, each followed by a real pause of at least 2 ms, so a load that hangs
    // ends in a failed test. The condition is evaluated once more after the loop and must tolerate
    // being called again when it already holds.
    for (int i = 0; i < 500 && !done(); ++i) {
      world.Step(0.02f);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }

  World world;
  SceneDirector& director = SceneDirector::Install(world, std::string(ARK_TEST_FIXTURES) + "/kits");
};

TEST_F(SceneLoaderTest, LoadingScreenReplacesTheSceneAndThenGoes) {
  world.time().SetTimeScale(0);  // a paused game still loads
  ASSERT_TRUE(CallOperation(Loader(), "LoadLevel", std::string("Arrival")));
  ASSERT_NE(Screen(), nullptr);
  EXPECT_TRUE(Screen()->survivesSceneLoad());
  EXPECT_TRUE(Loader().loading());
  Loader().LoadLevel("Arrival");  // a second press while loading starts nothing more

  float last_progress = 0;
  bool panel_seen_with_new_scene = false;
  // The condition also does the checking: it runs before each step and compares the panel's
  // progress with the last value seen, so a bar that moves backwards fails.
  ASSERT_TRUE(StepUntil([&] {
    if (GameObject* screen = Screen()) {
      const float progress = screen->GetComponent<LoadingScreen>()->shownProgress();
      EXPECT_GE(progress, last_progress);
      last_progress = progress;
      // Until the new scene is in, the old one is whole.
      EXPECT_TRUE(world.Find("Pen") || world.Find("Dock"));
      // Records that the panel was still up once the new scene had arrived, so there was no gap
      // between the two.
      panel_seen_with_new_scene |= world.Find("Pen") != nullptr;
    }
    return world.Find("Pen") && !Screen();
  }));
  EXPECT_TRUE(panel_seen_with_new_scene);
  EXPECT_EQ(world.Find("Dock"), nullptr);
  EXPECT_EQ(world.Find("Loader"), nullptr);
  EXPECT_EQ(director.activeSceneName(), "Arrival");
  // The one root left belongs to Arrival.
  EXPECT_EQ(world.roots().size(), 1u);  // the panel is gone, nothing else stayed
}

// A load whose progress the test sets.
class ScriptedLoad : public AsyncOperation {
 public:
  float progress() const override { return progress_; }
  bool isDone() const override { return done_; }
  bool failed() const override { return false; }
  float progress_ = 0;
  bool done_ = false;
};

TEST_F(SceneLoaderTest, BarFollowsTheLoadsProgress) {
  auto load = std::make_shared<ScriptedLoad>();
  LoadingScreen& screen = LoadingScreen::Open(world, Loader(), "Arrival", load);
  // The handle becomes null when the panel is destroyed, while the plain reference would dangle;
  // it is therefore checked before each use of the screen.
  const Handle<LoadingScreen> alive(&screen);
  for (const float progress : {0.0f, 0.45f, 0.9f, 1.0f}) {
    load->progress_ = progress;
    world.Step(0.02f);
    ASSERT_NE(alive.get(), nullptr);
    EXPECT_FLOAT_EQ(screen.shownProgress(), progress);
    // The label rounds to whole percent: 0.45 gives 45 + 0.5, cut to 45, so "Travelling 45%".
    EXPECT_EQ(screen.label.get()->text,
              "Travelling " + std::to_string(static_cast<int>(progress * 100 + 0.5f)) + "%");
  }
  // Full progress alone left the panel open in the last pass of the loop; it closes on the step
  // after the load reports done.
  load->done_ = true;
  world.Step(0.02f);
  EXPECT_EQ(alive.get(), nullptr);
}

TEST_F(SceneLoaderTest, UnknownSceneLeavesTheOpenSceneAndClosesThePanel) {
  LogCapture log;
  Loader().LoadLevel("Nowhere");
  ASSERT_TRUE(StepUntil([&] { return !Screen(); }));
  EXPECT_TRUE(log.ContainsError("Nowhere"));
  // Dock belongs to Departure, so finding it shows that the failed load did not tear the open
  // scene down.
  EXPECT_NE(world.Find("Dock"), nullptr);
  EXPECT_FALSE(Loader().loading());
  EXPECT_EQ(director.activeSceneName(), "Departure");
}

}  // namespace
}  // namespace ark

namespace ark {
namespace {

// No director is installed in this world, so the request must end in a logged error. The single
// root is the loader's own object, which proves that no panel was left behind.
TEST(SceneLoaderWithoutScenes, LoadIsRefusedWithoutAPanel) {
  World world;
  LogCapture log;
  SceneLoader& loader = world.CreateObject("Loader").AddComponent<SceneLoader>();
  loader.LoadLevel("Arrival");
  world.Step(0.02f);
  EXPECT_TRUE(log.ContainsError("no scene manager"));
  EXPECT_FALSE(loader.loading());
  EXPECT_EQ(world.roots().size(), 1u);
}

}  // namespace
}  // namespace ark
