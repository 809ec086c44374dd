// The daily-reward panel headless on a calendar served by a local world-clock server: it opens
// with the claimable day, shows the prize of a claim (coins counted up or a vehicle picture),
// counts down to the next day and pays the doubled prize of a watched video once.

#include "frontend/DailyRewardsInterface.h"

#include <gtest/gtest.h>

#include <string>

#include "frontend/DailyRewardUI.h"
#include "frontend/daily_rewards_rig.h"
#include "level/MoneyCounterAuto.h"
#include "platform/button.h"
#include "platform/text.h"
#include "platform/transform.h"
#include "platform/ui.h"
#include "state/Data.h"
#include "state/PrefsManager.h"

namespace ark {
namespace {

// The panel as the menu scene lays it out, switched on.
struct Panel {
  // Builds the objects with the lifecycle held, so the interface component starts only once its
  // references, tiles and buttons are all set. The order of children matters in two places,
  // because the tests reach the coin effect and a tile's lock by child index.
  explicit Panel(World& world) {
    world.CreateObject("Data").AddComponent<Data>();
    GameObject& canvas = world.CreateObject("DailyRewardCanvas");
    world.HoldLifecycle();
    ui = &canvas.AddComponent<DailyRewardsInterface>();
    GameObject& panel = Child(world, canvas, "Panel");
    ui->dailyRewardPanel = &panel;
    ui->panelDebug = &Child(world, panel, "Debug");
    ui->paneldailyReward = &Child(world, panel, "Calendar");
    GameObject& prize = Child(world, panel, "Prize");
    prize.SetActive(false);
    ui->panelReward = &prize;
    GameObject& coins = Child(world, prize, "Coins");
    // Must stay the first child of Coins: the effect is looked up there at index 0.
    GameObject& effect = Child(world, coins, "Effect");
    effect.SetActive(false);
    counter = &coins.AddComponent<MoneyCounterAuto>();
    counter->rewradMoneyText = {&Child(world, coins, "Amount").AddComponent<Text>()};
    ui->AllRewardParent = &coins;
    ui->Jeep1 = &Hidden(world, prize, "Jeep1");
    ui->jeep2 = &Hidden(world, prize, "Jeep2");
    ui->jeep3 = &Hidden(world, prize, "Jeep3");
    ui->Reward2x = &Hidden(world, prize, "Reward2x");
    ui->textReward = &Child(world, prize, "Message").AddComponent<Text>();
    ui->Statments = &Child(world, coins, "Statments").AddComponent<Text>();
    ui->imageReward = &Child(world, prize, "Picture").AddComponent<Image>();
    ui->buttonCloseReward = &Child(world, prize, "CloseReward").AddComponent<Button>();
    GameObject& claim = Child(world, panel, "Claim");
    ui->buttonClaimGo = &claim;
    ui->buttonClaim = &claim.AddComponent<Button>();
    GameObject& close = Child(world, panel, "Close");
    ui->buttonCloseGo = &close;
    ui->buttonClose = &close.AddComponent<Button>();
    ui->textTimeDue = &Child(world, panel, "TimeDue").AddComponent<Text>();
    // Hangs the scroll view under the calendar object set above, or under the panel if that handle
    // is empty.
    GameObject& scroll =
        Child(world, ui->paneldailyReward.get() ? *ui->paneldailyReward : panel, "Scroll");
    ui->scrollRect = &scroll.AddComponent<ScrollRect>();
    GameObject& content = Child(world, scroll, "Content");
    ui->scrollRect->content = &content.AddComponent<RectTransform>();
    for (int day = 1; day <= 7; ++day) {
      GameObject& tile = Child(world, content, "Day" + std::to_string(day));
      DailyRewardUI& ui_tile = tile.AddComponent<DailyRewardUI>();
      // Days count from 1 and the tiles are added in that order, so State(day) reads index day -
      // 1.
      ui_tile.day = day;
      // The lock is the third part and so child 2, which is where the first test checks that it is
      // hidden.
      for (const char* part : {"Background", "Picture", "Lock"}) Child(world, tile, part);
      ui->dailyRewardsUI.emplace_back(&ui_tile);
    }
    world.ReleaseLifecycle();
  }
  static GameObject& Child(World& world, GameObject& parent, const std::string& name) {
    return world.CreateObject(name, &parent.transform());
  }
  static GameObject& Hidden(World& world, GameObject& parent, const std::string& name) {
    GameObject& object = Child(world, parent, name);
    object.SetActive(false);
    return object;
  }
  // Reads the object's own flag, so a child of a closed panel can still count as shown.
  bool Shown(const Handle<GameObject>& object) const { return object->activeSelf(); }
  DailyRewardState State(int day) const {
    return ui->dailyRewardsUI[static_cast<std::size_t>(day - 1)]->state;
  }

  DailyRewardsInterface* ui = nullptr;
  MoneyCounterAuto* counter = nullptr;
};

class DailyRewardsInterfaceTest : public DailyRewardsRig {
 protected:
  // Hands the building of the panel to Launch as a callback that receives the rig's world; the
  // tests use the panel as soon as this returns.
  DailyRewards& LaunchWithPanel(const std::string& served) {
    return Launch(served, [this](World& world) { panel = std::make_unique<Panel>(world); });
  }
  // Sixty frames at the default step make one second of game time.
  void Frames(int count, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < count; ++i) world().Step(dt);
  }
  // AdType is static and outlives the test, so a value left in it would reach the next one.
  ~DailyRewardsInterfaceTest() override { Data::AdType = 0; }

  // Holds only pointers into the rig's world and owns none of the objects.
  std::unique_ptr<Panel> panel;
};

// The steps build on one another: claim, count up, watch the video, then reopen. Day 1 pays 1000
// coins, which is the amount that every later check works from.
TEST_F(DailyRewardsInterfaceTest, FirstLaunchOpensOnDayOneAndACoinDayCountsUpAndDoubles) {
  DailyRewards& calendar = LaunchWithPanel("2026-03-01T09:30+01:00");
  DailyRewardsInterface& ui = *panel->ui;
  EXPECT_TRUE(panel->Shown(ui.dailyRewardPanel));
  EXPECT_TRUE(panel->Shown(ui.buttonClaimGo));
  EXPECT_FALSE(panel->Shown(ui.buttonCloseGo));
  EXPECT_FALSE(panel->Shown(ui.panelDebug));
  EXPECT_EQ(ui.textTimeDue->text, "You can claim your reward!");
  EXPECT_EQ(panel->State(1), DailyRewardState::UNCLAIMED_AVAILABLE);
  EXPECT_EQ(panel->State(2), DailyRewardState::UNCLAIMED_UNAVAILABLE);
  EXPECT_FALSE(ui.dailyRewardsUI[0]->transform().GetChild(2)->gameObject().activeSelf());
  // The list scrolls by the days before the claimable one out of seven: (1 - 1) / 7 = 0 here, and
  // 4 / 7 when day 5 is due.
  EXPECT_FLOAT_EQ(ui.scrollRect->verticalNormalizedPosition, 0.0f);

  // One press stores the claim, swaps the calendar for the prize view and the claim button for the
  // close button, all before another frame runs.
  ASSERT_TRUE(ui.buttonClaim->Press());
  EXPECT_EQ(PlayerPrefs::GetInt("LastReward"), 1);
  EXPECT_TRUE(panel->Shown(ui.panelReward));
  EXPECT_FALSE(panel->Shown(ui.paneldailyReward));
  EXPECT_TRUE(panel->Shown(ui.AllRewardParent));
  EXPECT_FALSE(ui.textReward->gameObject().activeSelf());
  EXPECT_EQ(ui.Statments->text, "1000 coins!");
  EXPECT_TRUE(panel->Shown(ui.Reward2x));
  EXPECT_EQ(ui.currentRewardPrice, 1000);
  EXPECT_FALSE(panel->Shown(ui.buttonClaimGo));
  EXPECT_TRUE(panel->Shown(ui.buttonCloseGo));

  Frames(60);  // one second: the effect shows and the count runs up to the prize
  EXPECT_TRUE(ui.AllRewardParent->transform().GetChild(0)->gameObject().activeSelf());
  EXPECT_EQ(panel->counter->reward, 1000);
  // The countdown runs to 24 hours after the claim. About one second has passed, and which of the
  // two values shows depends on the frame in which the clock began to count.
  const std::string& due = ui.textTimeDue->text;
  EXPECT_TRUE(due == "Next Daily Reward in 23:59:59" || due == "Next Daily Reward in 23:59:58")
      << due;
  EXPECT_EQ(calendar.availableReward, 0);

  // The doubled-prize video: the amount once more, and the panel closes.
  const int wallet = PrefsManager::GetCoinsValue();
  // AdType tells what a watched video is for; the panel answers to this value by doubling its
  // prize.
  Data::AdType = 14;
  Data::RewardedAdWatched();
  // The balance was read just before the video, so only the doubled part is compared, whatever the
  // claim itself did to the wallet.
  EXPECT_EQ(PrefsManager::GetCoinsValue(), wallet + 1000);
  EXPECT_FALSE(panel->Shown(ui.dailyRewardPanel));
  Data::RewardedAdWatched();  // a second video of that kind: the prize doubles only once
  EXPECT_EQ(PrefsManager::GetCoinsValue(), wallet + 1000);

  // The menu opens the panel again on the calendar view, counting down.
  ui.OpenCalendar();
  Frames(1);
  EXPECT_TRUE(panel->Shown(ui.dailyRewardPanel));
  EXPECT_TRUE(panel->Shown(ui.paneldailyReward));
  EXPECT_FALSE(panel->Shown(ui.panelReward));
  EXPECT_TRUE(panel->Shown(ui.buttonCloseGo));
  // The seconds are left open because they depend on how many frames the clock has counted since
  // the claim.
  EXPECT_TRUE(ui.textTimeDue->text.starts_with("Next Daily Reward in 23:59:"))
      << ui.textTimeDue->text;
}

TEST_F(DailyRewardsInterfaceTest, VehicleDayShowsItsPictureAndNoDoubledPrize) {
  // The served time is 25 hours after the claim of day 4, so day 5 is due.
  StoreClaim(4, "2026-03-01T09:30:00.0000000+01:00");
  LaunchWithPanel("2026-03-02T10:30+01:00");
  DailyRewardsInterface& ui = *panel->ui;
  EXPECT_EQ(panel->State(4), DailyRewardState::CLAIMED);
  EXPECT_EQ(panel->State(5), DailyRewardState::UNCLAIMED_AVAILABLE);
  EXPECT_FLOAT_EQ(ui.scrollRect->verticalNormalizedPosition, 4.0f / 7.0f);

  ASSERT_TRUE(ui.buttonClaim->Press());
  // Day 5 gives the second vehicle, so just one of the three pictures is on, and the coin view and
  // the doubling offer stay off.
  EXPECT_TRUE(panel->Shown(ui.jeep2));
  EXPECT_FALSE(panel->Shown(ui.Jeep1));
  EXPECT_FALSE(panel->Shown(ui.jeep3));
  EXPECT_FALSE(panel->Shown(ui.Reward2x));
  EXPECT_FALSE(panel->Shown(ui.AllRewardParent));
  // For a vehicle the message goes to textReward; the coin day hid that text and wrote to
  // Statments.
  EXPECT_TRUE(ui.textReward->gameObject().activeSelf());
  EXPECT_EQ(ui.textReward->text, "A new truck!");
  EXPECT_EQ(ui.imageReward->sprite, "truck");

  // Closing the prize view keeps the panel open on the calendar; closing the panel hides it.
  ASSERT_TRUE(ui.buttonCloseReward->Press());
  EXPECT_FALSE(panel->Shown(ui.panelReward));
  EXPECT_TRUE(panel->Shown(ui.paneldailyReward));
  EXPECT_TRUE(panel->Shown(ui.dailyRewardPanel));
  ASSERT_TRUE(ui.buttonClose->Press());
  EXPECT_FALSE(panel->Shown(ui.dailyRewardPanel));
}

TEST_F(DailyRewardsInterfaceTest, CountdownEndsInTheNextDayBecomingClaimable) {
  // At 09:29 on the day after a claim at 09:30, 23 hours and 59 minutes have passed and 60 seconds
  // are left. Half a second later 59.5 remain, shown as 59.
  StoreClaim(1, "2026-03-01T09:30:00.0000000+01:00");
  DailyRewards& calendar = LaunchWithPanel("2026-03-02T09:29+01:00");
  DailyRewardsInterface& ui = *panel->ui;
  EXPECT_FALSE(ui.readyToClaim);
  // Half a second in, away from a whole second: the frame the clock starts counting in
  // depends on when the answer arrived.
  Frames(30);
  EXPECT_EQ(ui.textTimeDue->text, "Next Daily Reward in 00:00:59");
  EXPECT_FALSE(panel->Shown(ui.buttonClaimGo));

  // Moving the clock 61 seconds on passes the 24 hours without running that many frames; the next
  // frame must notice it and offer day 2.
  calendar.now = calendar.now.AddSeconds(61);
  Frames(1);
  EXPECT_TRUE(ui.readyToClaim);
  EXPECT_EQ(calendar.availableReward, 2);
  EXPECT_TRUE(panel->Shown(ui.buttonClaimGo));
  EXPECT_EQ(ui.textTimeDue->text, "You can claim your reward!");
}

TEST_F(DailyRewardsInterfaceTest, AnAnnouncementBeforeThePanelStartsLeavesItAWayToClose) {
  // The device clock answers within the calendar's own start, which may come first.
  StoreClaim(1, "2020-01-01T00:00:00.0000000+00:00");  // today by the device clock
  // With the service off the calendar sets itself up inside Start, before there is a panel to hear
  // about it.
  Start(3, false);
  panel = std::make_unique<Panel>(world());
  // Raised by hand after the panel is built but before its first frame, so the news reaches it
  // ahead of its own start.
  DailyRewards::onInitialize.Raise(false, std::string());
  Frames(1);
  DailyRewardsInterface& ui = *panel->ui;
  EXPECT_TRUE(panel->Shown(ui.dailyRewardPanel));
  EXPECT_FALSE(panel->Shown(ui.buttonClaimGo));
  // With day 1 already claimed the claim button is off, so without this one the panel would offer
  // no button to leave by.
  EXPECT_TRUE(panel->Shown(ui.buttonCloseGo));
}

TEST_F(DailyRewardsInterfaceTest, AFailedClockLeavesThePanelClosed) {
  // Valid JSON without a currentDateTime is still a failed clock, and with no retries this one
  // answer settles it.
  server.Answer("/now", "{}");
  panel.reset();
  Start(0, true, [this](World& world) { panel = std::make_unique<Panel>(world); });
  EXPECT_TRUE(initialize_error);
  EXPECT_FALSE(panel->Shown(panel->ui->dailyRewardPanel));

  // Opened from the menu, it offers no day and says why instead of counting down.
  panel->ui->OpenCalendar();
  Frames(1);
  EXPECT_FALSE(panel->Shown(panel->ui->buttonClaimGo));
  EXPECT_TRUE(panel->Shown(panel->ui->buttonCloseGo));
  EXPECT_EQ(panel->ui->textTimeDue->text, "Daily rewards need the internet. Try again later!");
}

// The tile works alone here, with no calendar: its texts and picture are set by hand, and
// Initialize fills them from day and reward.
TEST(DailyRewardUI, InitializeWritesTheDayAndThePrize) {
  World world;
  GameObject& object = world.CreateObject("Tile");
  DailyRewardUI& tile = object.AddComponent<DailyRewardUI>();
  tile.textDay = &world.CreateObject("Day", &object.transform()).AddComponent<Text>();
  tile.textReward = &world.CreateObject("Prize", &object.transform()).AddComponent<Text>();
  tile.imageReward = &world.CreateObject("Picture", &object.transform()).AddComponent<Image>();
  tile.day = 4;
  // The amount is 10000 and the unit Coins; the number stands alone until showRewardName adds the
  // unit.
  tile.reward = {"Coins", 10000, "coin", ""};
  tile.Initialize();
  EXPECT_EQ(tile.textDay->text, "Day 4");
  EXPECT_EQ(tile.textReward->text, "10000");
  EXPECT_EQ(tile.imageReward->sprite, "coin");
  tile.showRewardName = true;
  tile.Initialize();
  EXPECT_EQ(tile.textReward->text, "10000 Coins");
  // An amount of 0 drops the number, so the unit alone is shown; showRewardName is still on from
  // above.
  tile.reward = {"Jeep", 0, "jeep", ""};
  tile.Initialize();
  EXPECT_EQ(tile.textReward->text, "Jeep");

  // Refresh shows the state: a claimed day its tick and its day in the claim colour.
  GameObject& tick = world.CreateObject("Tick", &object.transform());
  tile.hover = &tick;
  tile.colorClaim = {0, 1, 0, 1};
  // The claimed state comes first, so the second round also has to take the tick and the colour
  // back.
  for (const auto state : {DailyRewardState::CLAIMED, DailyRewardState::UNCLAIMED_AVAILABLE}) {
    tile.state = state;
    tile.Refresh();
    const bool claimed = state == DailyRewardState::CLAIMED;
    EXPECT_EQ(tick.activeSelf(), claimed);
    EXPECT_EQ(tile.textDay->color, claimed ? tile.colorClaim : tile.colorUnclaimed);
  }
}

}  // namespace
}  // namespace ark
