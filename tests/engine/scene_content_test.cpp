#include <gtest/gtest.h>

#include <string>

#include "engine/scene_director.h"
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

}  // namespace
}  // namespace ark
