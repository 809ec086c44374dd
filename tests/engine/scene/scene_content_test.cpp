#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/scene/scene_director.h"
#include "platform/layers.h"
#include "platform/world.h"

namespace ark {
namespace {

// Every scene of the game's build order loads with the components this program registers.
TEST(SceneContentTest, EveryBuildScene) {
  ASSERT_TRUE(Layers::LoadFile(std::string(ARK_CONTENT_DIR) + "/layers.json"));
  World world;
  SceneDirector& director = SceneDirector::Install(world, ARK_CONTENT_DIR);
  EXPECT_EQ(director.SceneNameAt(0), "Startup");
  EXPECT_EQ(director.SceneNameAt(1), "MenuScene");
  EXPECT_EQ(director.SceneNameAt(2), "GamePlay");
  for (int index = 0; !director.SceneNameAt(index).empty(); ++index) {
    EXPECT_TRUE(director.LoadNow(std::to_string(index))) << director.lastError();
    EXPECT_EQ(director.activeSceneBuildIndex(), index);
    EXPECT_FALSE(world.roots().empty());
  }
}

// Scenes outside the build order (demonstrations, workloads) load too, and run a few frames.
TEST(SceneContentTest, EverySceneFileLoadsAndRuns) {
  ASSERT_TRUE(Layers::LoadFile(std::string(ARK_CONTENT_DIR) + "/layers.json"));
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(ARK_CONTENT_DIR) + "/scenes")) {
    World world;
    SceneDirector& director = SceneDirector::Install(world, ARK_CONTENT_DIR);
    const std::string name = entry.path().stem().string();
    ASSERT_TRUE(director.LoadNow(name)) << director.lastError();
    for (int frame = 0; frame < 5; ++frame) world.Step(1.0f / 60);
    EXPECT_EQ(director.activeSceneName(), name);
  }
}

}  // namespace
}  // namespace ark
