// Playing the real menu scene without a pointer: arrows move a visible focus inside the topmost
// panel, Enter or Space presses, Escape goes back; locked controls are never focused.

#include <gtest/gtest.h>

#include <string>

#include "frontend/MenuFocus.h"
#include "menu_scene_fixture.h"
#include "platform/input.h"
#include "platform/transform.h"
#include "state/PrefsManager.h"

namespace ark {
namespace {

class MenuFocusTest : public MenuSceneTest {
 protected:
  void SetUp() override {
    PlayerPrefs::SetInt("PolicyAgreed", 1);
    OpenMenu();
  }
  void Tap(Key key) {
    world().input().Press(key);
    Frames(1);
    world().input().Release(key);
    Frames(1);
  }
  std::string Focused() const {
    const Button* button = At("MenuManager").GetComponent<MenuFocus>()->focused();
    return button ? button->gameObject().path() : "";
  }
};

TEST_F(MenuFocusTest, ArrowsMoveTheFocusAndEnterPressesIt) {
  EXPECT_EQ(Focused(), "");
  Tap(Key::Down);
  EXPECT_EQ(Focused(), "MenuCanvas/Buttons/Play");
  EXPECT_GT(At("MenuCanvas/Buttons/Play").transform().localScale().x, 1.0f) << "it shows";
  Tap(Key::Down);
  EXPECT_EQ(Focused(), "MenuCanvas/Buttons/Settings");
  EXPECT_FLOAT_EQ(At("MenuCanvas/Buttons/Play").transform().localScale().x, 1.0f);
  Tap(Key::Up);
  Tap(Key::Up);  // the daily reward sits above, in the top corner
  EXPECT_EQ(Focused(), "MenuCanvas/Buttons/DailyReward");
  Tap(Key::Up);  // nothing above: the focus stays
  EXPECT_EQ(Focused(), "MenuCanvas/Buttons/DailyReward");
  Tap(Key::Right);
  EXPECT_EQ(Focused(), "MenuCanvas/Buttons/Play");
  Tap(Key::Down);
  Tap(Key::Enter);
  EXPECT_TRUE(Active("MenuCanvas/Settings"));
  Tap(Key::Down);
  EXPECT_EQ(Focused().rfind("MenuCanvas/Settings/", 0), 0u) << Focused();
  Tap(Key::Escape);
  EXPECT_FALSE(Active("MenuCanvas/Settings"));
}

TEST_F(MenuFocusTest, TheGamepadPlaysTheWayIntoTheShowroomAndBack) {
  Tap(Key::Down);  // the gamepad's d-pad arrives as the arrow keys, A as Space, B as Escape
  Tap(Key::Space);
  ASSERT_TRUE(Active("MenuCanvas/ModeSelection"));
  Tap(Key::Right);
  Tap(Key::Right);
  EXPECT_EQ(Focused(), "MenuCanvas/ModeSelection/Challenge");
  Tap(Key::Space);
  ASSERT_TRUE(Active("MenuCanvas/Modes"));
  Tap(Key::Right);
  EXPECT_EQ(Focused(), "MenuCanvas/Modes/Free");
  Tap(Key::Right);
  EXPECT_EQ(Focused(), "MenuCanvas/Modes/Base");
  Tap(Key::Right);
  EXPECT_EQ(Focused(), "MenuCanvas/Modes/Snow/Lock") << "a locked world focuses its lock";
  Tap(Key::Space);
  EXPECT_TRUE(Active("MenuCanvas/Modes"));
  Tap(Key::Left);
  Tap(Key::Space);
  EXPECT_TRUE(Active("DogSelectionCanvas"));
  Tap(Key::Escape);
  EXPECT_TRUE(Active("MenuCanvas"));
  EXPECT_FALSE(Active("DogSelectionCanvas"));
}

TEST_F(MenuFocusTest, LockedLevelButtonsAreSkipped) {
  PrefsManager::SetLevelLocking(2);
  OpenMenu();
  ASSERT_TRUE(Press("MenuCanvas/Buttons/Play"));
  ASSERT_TRUE(Press("MenuCanvas/ModeSelection/Challenge"));
  ASSERT_TRUE(Press("MenuCanvas/Modes/Base"));
  ASSERT_TRUE(Press("DogSelectionCanvas/Play"));
  Frames(1);
  for (int i = 0; i < 6; ++i) Tap(Key::Right);
  EXPECT_NE(Focused().find("/BaseLevels/Level2"), std::string::npos) << Focused();
  Tap(Key::Down);
  EXPECT_EQ(Focused().find("/BaseLevels/Level1"), std::string::npos)
      << "no locked level takes the focus: " << Focused();
}

}  // namespace
}  // namespace ark
