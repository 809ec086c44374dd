// --level, --vehicle and --free as the menus would store them.

#include "app/level_choice.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/options.h"
#include "engine/store/sqlite_store.h"
#include "state/PrefsManager.h"
#include "support/temp_dir.h"

namespace ark {
namespace {

// Gives each test an empty store in its own folder and installs it as the one behind PlayerPrefs.
// The destructor uninstalls it before the members go, so PlayerPrefs is not left with a dangling
// pointer.
class LevelChoiceTest : public testing::Test {
 protected:
  LevelChoiceTest() : store_(dir_.path()) { PlayerPrefs::Install(&store_); }
  ~LevelChoiceTest() override { PlayerPrefs::Install(nullptr); }

  // Returns nullopt when the command line is accepted, else the exit code. The choice is stored
  // only in the first case.
  std::optional<int> Parse(std::vector<const char*> args) {
    // Stands in for the program name that argv carries first.
    args.insert(args.begin(), "ark-hauler");
    Options options;
    const std::optional<int> code =
        ParseCommandLine(static_cast<int>(args.size()), args.data(), options);
    if (!code) StoreLevelChoice(options.choice);
    return code;
  }

  // Declared before the store, which opens in this folder and must be destroyed first.
  TempDir dir_;
  SqliteStore store_;
};

TEST_F(LevelChoiceTest, ALevelStoresChallengeModeWithItsEnvironment) {
  // The first and last level of each environment: 1 to 26, 27 to 36 and 37 to 46.
  const struct {
    const char* level;
    int environment;
  } cases[] = {{"1", 0}, {"26", 0}, {"27", 1}, {"36", 1}, {"37", 2}, {"46", 2}};
  for (const auto& c : cases) {
    // Put back each time, so every row has to switch the mode itself.
    PrefsManager::SetGameMode("free");
    ASSERT_EQ(Parse({"--level", c.level, "--vehicle", "3"}), std::nullopt) << c.level;
    EXPECT_EQ(PrefsManager::GetGameMode(), "challange") << c.level;
    EXPECT_EQ(PrefsManager::GetCurrentLevel(), std::stoi(c.level));
    EXPECT_EQ(PrefsManager::GetLevelMode(), c.environment) << c.level;
    EXPECT_EQ(PrefsManager::GetSelectedPlayerValue(), 3);
  }
}

TEST_F(LevelChoiceTest, FreeRoamKeepsTheStoredLevelAndNothingGivenChangesNothing) {
  PrefsManager::SetCurrentLevel(4);
  PrefsManager::SetSelectedPlayerValue(2);
  ASSERT_EQ(Parse({"--free"}), std::nullopt);
  EXPECT_EQ(PrefsManager::GetGameMode(), "free");
  EXPECT_EQ(PrefsManager::GetCurrentLevel(), 4);
  EXPECT_EQ(PrefsManager::GetSelectedPlayerValue(), 2);

  ASSERT_EQ(Parse({}), std::nullopt);
  EXPECT_EQ(PrefsManager::GetGameMode(), "free");
}

TEST_F(LevelChoiceTest, OutOfRangeOrContradictoryChoicesAreRefused) {
  for (const std::vector<const char*>& args : {std::vector<const char*>{"--level", "0"},
                                               {"--level", "-2"},
                                               {"--vehicle", "-1"},
                                               {"--free", "--level", "3"}})
    EXPECT_EQ(Parse(args), 2) << args[0] << " " << args[1];
  // A refused command line leaves no trace in the store.
  EXPECT_TRUE(store_.Entries().empty());
}

}  // namespace
}  // namespace ark
