/*
 * Checks that a panel of hidden buttons keeps showing one randomly chosen child per cycle, stops
 * for good once switched off, and holds while the game is paused. The fixture creates the
 * children, each test adds the component itself, and Run() moves the world on in fixed steps.
 */
#include "level/ShowRandomButton.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/game_object.h"
#include "platform/world.h"

namespace ark {
namespace {

class ShowRandomButtonTest : public testing::Test {
 protected:
  ShowRandomButtonTest() {
    for (const char* name : {"Rate", "More", "Share"}) {
      GameObject& child = world.CreateObject(name, &panel.transform());
      child.SetActive(false);
      buttons.push_back(&child);
    }
  }
  void Run(float seconds) {
    // Adding a half rounds to the nearest step, so a quotient just under a whole number does not
    // lose one.
    for (int i = 0; i < static_cast<int>(seconds / 0.02f + 0.5f); ++i) world.Step(0.02f);
  }
  std::vector<GameObject*> Shown() const {
    std::vector<GameObject*> shown;
    for (GameObject* button : buttons)
      if (button->activeSelf()) shown.push_back(button);
    return shown;
  }

  World world;
  GameObject& panel = world.CreateObject("Buttons");
  std::vector<GameObject*> buttons;
};

TEST_F(ShowRandomButtonTest, ShowsExactlyOneChildAfterEachCycle) {
  buttons[0]->SetActive(true);  // a child already shown stays so until the first cycle
  panel.AddComponent<ShowRandomButton>();
  world.Step(0.02f);
  EXPECT_TRUE(buttons[0]->activeSelf());
  EXPECT_GE(Shown().size(), 1u);

  std::set<GameObject*> seen;
  Run(0.1f);  // look just after each cycle's end
  for (int cycle = 0; cycle < 12; ++cycle) {
    Run(4.5f);
    const auto shown = Shown();
    ASSERT_EQ(shown.size(), 1u) << "after cycle " << cycle;
    seen.insert(shown[0]);
  }
  // With even odds, twelve picks among three buttons would all agree about once in 177,000 runs.
  EXPECT_GT(seen.size(), 1u);
}

TEST_F(ShowRandomButtonTest, StopsForGoodOnceSwitchedOff) {
  panel.AddComponent<ShowRandomButton>();
  Run(4.6f);
  panel.SetActive(false);
  Run(1);
  panel.SetActive(true);
  const auto shown = Shown();
  // This spans more than four cycles of 4.5 s, so a restarted component would have had several
  // chances to change the choice.
  Run(20);
  EXPECT_EQ(Shown(), shown);
}

TEST_F(ShowRandomButtonTest, HoldsWhilePaused) {
  panel.AddComponent<ShowRandomButton>();
  Run(0.1f);
  world.time().SetTimeScale(0);
  ASSERT_EQ(Shown().size(), 1u);
  // Showing all three by hand makes a cycle's end visible, since it would leave just one.
  for (GameObject* button : buttons) button->SetActive(true);
  Run(20);  // no cycle ends: all three stay shown
  EXPECT_EQ(Shown().size(), buttons.size());
}

}  // namespace
}  // namespace ark
