/*
 * Drives a SaveNotice through its states: absent while nothing is unsaved, shown with the number
 * of waiting changes, and hidden once no store is installed. The preferences write to the
 * installed store, and the notice catches up in EndFrame(), so a check is only meaningful after
 * that call.
 */
#include "engine/store/save_notice.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/store/sqlite_store.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/text.h"
#include "platform/world.h"
#include "support/temp_dir.h"

namespace ark {
namespace {

// A store whose file cannot be made counts every change as unsaved; the notice follows it.
TEST(SaveNotice, ShowsWhileChangesAreUnsaved) {
  TempDir dir;
  std::ofstream(dir.path() / "occupied") << "";
  LogCapture log;
  SqliteStore store(dir.path() / "occupied");
  PlayerPrefs::Install(&store);
  World world;
  SaveNotice notice(world);
  notice.EndFrame();
  EXPECT_EQ(world.FindIncludingInactive("SaveNotice"), nullptr) << "nothing to say yet";

  PlayerPrefs::SetInt("COINSEARNED", 500);
  PlayerPrefs::SetFloat("FuelCapacity", 20);
  notice.EndFrame();
  GameObject* shown = world.Find("SaveNotice");
  ASSERT_NE(shown, nullptr);
  const Text* line = world.Find("SaveNotice/Line")->GetComponent<Text>();
  EXPECT_EQ(line->text, "Progress is not being saved (2 changes waiting)");

  // The wipe replaces the two waiting values and counts as one change, and the deleted key counts
  // as another, so the number is 2 again.
  store.DeleteAll();
  store.DeleteKey("COINSEARNED");
  notice.EndFrame();
  EXPECT_EQ(line->text, "Progress is not being saved (2 changes waiting)") << "wipe and key";
  PlayerPrefs::Install(nullptr);
  notice.EndFrame();
  EXPECT_FALSE(shown->activeSelf());
}

}  // namespace
}  // namespace ark
