// The generated HUD, seen through its preview scene: every control is bound to the operation
// it names, every panel the HUD switches is the one on screen, and the result counters find
// their labels and buttons.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/scene/scene_director.h"
#include "engine/store/sqlite_store.h"
#include "level/UiManagetObjective.h"
#include "platform/analytics.h"
#include "platform/button.h"
#include "platform/game_object.h"
#include "platform/layers.h"
#include "platform/prefs.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "state/Data.h"
#include "state/PrefsManager.h"
#include "state/VehicleStore.h"
#include "support/temp_dir.h"

namespace ark {
namespace {

constexpr float kFrame = 1.0f / 60;

class GameHudTest : public testing::Test {
 protected:
  GameHudTest() : store(dir.path()) {
    PlayerPrefs::Install(&store);
    AnalyticsSdk::Reset();
    AnalyticsSdk::SetDirectory(dir.path().string());
  }
  ~GameHudTest() override {
    // The world goes first, while the preferences still have a store behind them. The store is
    // uninstalled next, because the member itself is destroyed only after this body ends.
    world.reset();
    PlayerPrefs::Install(nullptr);
  }

  // Loads the preview into a new world and runs its first frames (the HUD registers and
  // starts); the stored values stay.
  void Open() {
    ASSERT_TRUE(Layers::LoadFile(std::string(ARK_CONTENT_DIR) + "/layers.json"));
    // Assigning alone would build the new world while the old one was still alive.
    world.reset();
    world = std::make_unique<World>();
    VehicleStore::Install(*world);
    SceneDirector& director = SceneDirector::Install(*world, ARK_CONTENT_DIR);
    ASSERT_TRUE(director.LoadNow("HudPreview")) << director.lastError();
    Run(0.1f);
    // Read only after the first frames, because the HUD registers itself during them. The pointer
    // belongs to this world and is stale after the next Open.
    hud = UiManagetObjective::instance;
    ASSERT_NE(hud, nullptr);
  }
  void Run(float seconds) {
    // Rounds to the nearest whole frame, so 0.1 s is 6 frames; plain truncation could lose one to
    // floating-point error.
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) world->Step(kFrame);
  }
  GameObject& Object(const std::string& path) const {
    // Finds inactive objects too, since most checks concern panels that may be switched off. A
    // wrong path throws, which fails the test with the path in the message.
    GameObject* found = world->FindIncludingInactive("HUD/" + path);
    if (!found) throw std::runtime_error("the HUD has no object " + path);
    return *found;
  }
  bool Active(const std::string& path) const { return Object(path).activeInHierarchy(); }
  void Press(const std::string& path) {
    // A failed ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_TRUE(Object(path).GetComponent<Button>()->Press()) << path << " refused the press";
    Run(2 * kFrame);
  }
  std::string Shown(const std::string& path) const {
    return Object(path).GetComponent<Text>()->text;
  }
  float GameplayAlpha() const {
    return Object("Canvas/DriveControls").GetComponent<CanvasGroup>()->alpha;
  }
  float TimeScale() const { return world->time().timeScale(); }

  // Members are built in the order of declaration, and the store needs the directory's path, so
  // dir must stay above store.
  TempDir dir;
  SqliteStore store;
  std::unique_ptr<World> world;
  UiManagetObjective* hud = nullptr;
};

TEST_F(GameHudTest, PauseButtonAndResumeStopAndRestartTheGame) {
  Open();
  Press("Canvas/PauseButton");
  EXPECT_TRUE(Active("Canvas/Pause"));
  EXPECT_EQ(TimeScale(), 0);
  // The driving controls are hidden through their group's alpha, so an active check alone would
  // not notice it.
  EXPECT_EQ(GameplayAlpha(), 0);

  Press("Canvas/Pause/Resume");
  EXPECT_FALSE(Active("Canvas/Pause"));
  EXPECT_EQ(TimeScale(), 1);
  EXPECT_EQ(GameplayAlpha(), 1);
}

TEST_F(GameHudTest, ObjectiveTypesIntoItsPanelAndItsButtonClosesIt) {
  Open();
  hud->ShowObjective("Lead the cow");
  // One frame is enough for the panel to appear; the text is typed in over the following second.
  world->Step(kFrame);
  EXPECT_TRUE(Active("Canvas/Objective"));
  Run(1);
  EXPECT_EQ(Shown("Canvas/Objective/Text"), "Lead the cow");

  Press("Canvas/Objective/Close");
  EXPECT_FALSE(Active("Canvas/Objective"));
  EXPECT_EQ(TimeScale(), 1);
}

TEST_F(GameHudTest, EmptyTankOffersBothRefills) {
  // Stored before Open so that the HUD already finds this balance when it starts.
  PrefsManager::SetCoinsValue(600);
  Open();
  hud->FillFuelbar(0);
  EXPECT_TRUE(Active("Canvas/OutOfFuel"));
  EXPECT_EQ(Object("Canvas/DriveControls/FuelBar/Fill").GetComponent<Image>()->fillAmount, 0);

  // With 600 coins the press brings up the error panel and takes nothing from the balance.
  Press("Canvas/OutOfFuel/CoinRefill");
  EXPECT_TRUE(Active("Canvas/Error"));
  EXPECT_EQ(PrefsManager::GetCoinsValue(), 600);

  Press("Canvas/OutOfFuel/VideoRefill");
  // AdType tells which video was asked for: 4 for the refill, 3 for the double reward.
  EXPECT_EQ(Data::AdType, 4);
}

// Each result panel credits, counts its three rows into its own labels, then shows its buttons.
TEST_F(GameHudTest, ResultPanelsCountIntoTheirRowsAndThenShowTheirButtons) {
  for (const bool fail : {false, true}) {
    const std::string path = fail ? "Canvas/Fail" : "Canvas/Complete";
    SCOPED_TRACE(path);
    // Set again on each pass, because the store outlives the world and the first panel may have
    // changed the balance.
    PrefsManager::SetCoinsValue(12345);
    Open();
    if (fail)
      hud->ShowFail();
    else
      hud->ShowComplete();
    world->Step(kFrame);
    EXPECT_TRUE(Active(path));
    // Just one frame has run, so the counting is still under way and the buttons must wait.
    EXPECT_FALSE(Active(path + "/Buttons"));
    Run(4);
    EXPECT_TRUE(Active(path + "/Buttons"));
    EXPECT_EQ(Shown(path + "/BonusRow/Value"), "0");
    EXPECT_EQ(Shown(path + "/CoinsRow/Value"), "12345");
    EXPECT_EQ(TimeScale(), 0);
  }
}

TEST_F(GameHudTest, CompletePanelWiresStarsWalletAndTheDoubleRewardVideo) {
  PrefsManager::SetCoinsValue(700);
  Open();
  hud->ShowComplete();
  Run(1);
  EXPECT_TRUE(Active("Canvas/Complete/Stars"));
  EXPECT_EQ(Shown("Canvas/Complete/Wallet/Text"), "700");
  Press("Canvas/Complete/DoubleReward");
  EXPECT_EQ(Data::AdType, 3);
}

// The stored control scheme picks one steering panel; the pedals serve them all.
TEST_F(GameHudTest, StoredSchemeShowsItsSteeringPanel) {
  const char* panels[] = {"Arrows", "Wheel", "Tilt", "Joystick"};
  for (int scheme = 0; scheme < 4; ++scheme) {
    SCOPED_TRACE(panels[scheme]);
    // The scheme number is also the index into panels, and it has to be stored before Open because
    // the HUD is built anew there.
    PlayerPrefs::SetInt("Controls", scheme);
    Open();
    // Checks all four panels for each scheme, so a second panel left on fails as well as a missing
    // one.
    for (int other = 0; other < 4; ++other)
      EXPECT_EQ(Active(std::string("Canvas/DriveControls/") + panels[other]), other == scheme)
          << panels[other];
    EXPECT_TRUE(Active("Canvas/DriveControls/Gas"));
  }
}

TEST_F(GameHudTest, WalkingAndFlyingSwapControlsAndCameras) {
  Open();
  EXPECT_TRUE(Active("CarCamera"));
  EXPECT_TRUE(Active("Canvas/DriveControls"));

  // No frame runs between the switch and the checks, so controls and cameras must change within
  // the call itself.
  hud->ChangeControlToTps(world->Find("Cow")->transform());
  EXPECT_TRUE(Active("Canvas/ThirdPersonControl"));
  EXPECT_TRUE(Active("WalkerCamera"));
  EXPECT_FALSE(Active("Canvas/DriveControls"));
  EXPECT_FALSE(Active("CarCamera"));

  // Goes straight from walking to flying, so this switch must turn off the walker's controls and
  // camera, not the car's.
  hud->ChangeControlToHeli(world->Find("Truck")->transform());
  EXPECT_TRUE(Active("Canvas/HeliControl"));
  EXPECT_TRUE(Active("HeliCamera"));
  EXPECT_FALSE(Active("Canvas/ThirdPersonControl"));
  EXPECT_FALSE(Active("WalkerCamera"));
}

}  // namespace
}  // namespace ark
