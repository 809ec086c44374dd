// The engine-comparison workload: its boxes settle on the floor and a run replays exactly.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/scene/scene_director.h"
#include "platform/transform.h"
#include "platform/world.h"

namespace ark {
namespace {

constexpr float kFrameTime = 0.0166667f;

TEST(BenchPeerScene, BoxesComeToRestOnTheFloor) {
  World world;
  auto& director = SceneDirector::Install(world, ARK_CONTENT_DIR);
  ASSERT_TRUE(director.LoadNow("bench_peer")) << director.lastError();
  // 600 frames of this length give the boxes 10 s to fall and settle.
  for (int frame = 0; frame < 600; ++frame) world.Step(kFrameTime);

  int boxes = 0;
  for (int i = 0; i < 200; ++i) {
    GameObject* box = world.Find("Box" + std::to_string(i));
    ASSERT_NE(box, nullptr) << i;
    // A 1 m box resting on the floor's top face (y = 0.5) has its centre at y = 1.
    EXPECT_NEAR(box->transform().position().y, 1.0f, 0.05f) << box->name();
    ++boxes;
  }
  EXPECT_EQ(boxes, 200);
}

// Runs the game in its own process and returns its trigger_contacts= line, newline included, or an
// empty string when the pipe cannot be opened or no such line is printed.
std::string RunStats() {
  const std::string data_dir = ::testing::TempDir() + "bench_peer_data";
  const std::string command = std::string(ARK_GAME_BINARY) +
                              " --headless --scene bench_peer --frames 600 --dt 0.0166667"
                              " --seed 7 --stats --log-level error --data-dir " +
                              data_dir;
  // With pclose as the deleter, the pipe is closed and the child waited for on return; a
  // unique_ptr holding null does not call it.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string contacts;
  std::array<char, 256> line{};
  while (pipe && fgets(line.data(), line.size(), pipe.get()))
    if (std::string(line.data()).starts_with("trigger_contacts=")) contacts = line.data();
  return contacts;
}

TEST(BenchPeerScene, TriggerContactsAreTheSameOnEveryRun) {
  const std::string first = RunStats();
  // Without this check, two runs that printed nothing would compare equal and pass.
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first, RunStats());
}

}  // namespace
}  // namespace ark
