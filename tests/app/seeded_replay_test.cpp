// A headless run with a fixed seed replays exactly, whatever the memory it happens to get.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "game_process.h"

namespace ark {
namespace {

// Level 1 from the start into the drive with the livestock truck; the state at the end.
std::string PlayAndDump(const char* malloc_perturb) {
  TempDir dir;
  const std::string script = (dir.path() / "play.script").string();
  const std::string dump = (dir.path() / "state.json").string();
  std::ofstream(script) << "autoplay-for 20\ndump " << dump << "\n";
  // Each run fills the heap with its own byte and gets its own address layout, so state read
  // before it is written tends to differ between the two.
  setenv("MALLOC_PERTURB_", malloc_perturb, 1);
  const Outcome run = RunGame(
      dir, {"--headless", "--scene", "GamePlay", "--data-dir", (dir.path() / "data").string(),
            "--level", "1", "--vehicle", "1", "--seed", "5", "--script", script});
  unsetenv("MALLOC_PERTURB_");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  return ReadAll(dump);
}

TEST(SeededReplay, TheSameSeedPlaysTheSameRunWhateverTheHeapHolds) {
  const std::string first = PlayAndDump("85");
  const std::string second = PlayAndDump("170");
  ASSERT_FALSE(first.empty());
  EXPECT_TRUE(first == second) << "the two runs' states differ";
}

}  // namespace
}  // namespace ark
