// The achievements panel headless: the stored progress decides which claim controls and ticks
// are switched on, and a claim moves coins into the wallet exactly once per installation.

#include "frontend/Achivements.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/store/sqlite_store.h"
#include "level/MoneyCounterAuto.h"
#include "platform/audio.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "platform/window.h"
#include "platform/world.h"
#include "state/PrefsManager.h"
#include "state/SoundManager.h"
#include "support/temp_dir.h"

namespace ark {
namespace {

// Builds the panel by hand, seeds the preferences with progress and earlier claims, switches the
// panel on and reads which controls show. Silence makes a short clip for the one test with sound.
// The panel starts switched off, so the component reads the store only at Open, and progress has
// to be written before that. AchivementsTest gives each test its own store in a temporary
// directory, and the tests check claims both in that store and on the panel.
AudioClip Silence(const std::string& name) {
  AudioClipData data;
  data.name = name;
  data.frequency = 1000;
  data.samples.assign(100, 0.1f);
  return AudioClip::FromData(std::move(data));
}

// The menu scene's panel as the scene presents it: switched off, claim controls and ticks hidden.
struct Panel {
  // References are filled in while root is off, so the component's opening work finds them all.
  // The claim and tick lists grow together, and achievement i sits at index i - 1.
  explicit Panel(World& world) {
    root = &world.CreateObject("AchievementsPanel");
    root->SetActive(false);
    wallet = &world.CreateObject("Wallet").AddComponent<Text>();
    congrats = &world.CreateObject("CongratsPanel");
    GameObject& amount = world.CreateObject("Amount", &congrats->transform());
    counter = &congrats->AddComponent<MoneyCounterAuto>();
    counter->rewradMoneyText = {&amount.AddComponent<Text>()};
    component = &root->AddComponent<Achivements>();
    component->TotalAmounts = wallet;
    component->congurlationpanel = congrats;
    for (int i = 1; i <= Achivements::kCount; ++i) {
      component->Claim.emplace_back(Hidden(world, "Claim" + std::to_string(i)));
      component->Tick.emplace_back(Hidden(world, "Tick" + std::to_string(i)));
    }
  }
  static GameObject* Hidden(World& world, const std::string& name) {
    GameObject& object = world.CreateObject(name);
    object.SetActive(false);
    return &object;
  }
  void Open() { root->SetActive(true); }
  // Goes off first so that switching on is a real change and the component reads the store again.
  void Reopen() {
    root->SetActive(false);
    root->SetActive(true);
  }
  // Turns list positions into achievement numbers: index 0 is reported as 1. activeSelf looks at
  // the object's own flag, whatever its parents' are.
  std::set<int> Shown(const std::vector<Handle<GameObject>>& list) const {
    std::set<int> shown;
    for (std::size_t i = 0; i < list.size(); ++i)
      if (list[i]->activeSelf()) shown.insert(static_cast<int>(i) + 1);
    return shown;
  }
  std::set<int> Claims() const { return Shown(component->Claim); }
  std::set<int> Ticks() const { return Shown(component->Tick); }

  GameObject* root = nullptr;
  Text* wallet = nullptr;
  GameObject* congrats = nullptr;
  MoneyCounterAuto* counter = nullptr;
  Achivements* component = nullptr;
};

class AchivementsTest : public testing::Test {
 protected:
  // Members are built before this body and destroyed after the destructor's, so the store is
  // installed only while it exists.
  AchivementsTest() : store_(dir_.path()) { PlayerPrefs::Install(&store_); }
  ~AchivementsTest() override { PlayerPrefs::Install(nullptr); }

  // The first number is the level counter of the base environment; the other two are the states of
  // players 1 and 3, where exactly 1 means owned.
  void Progress(int base, int vehicle1, int vehicle3) {
    PrefsManager::SetLevelLocking(base);
    PrefsManager::SetPlayerState(1, vehicle1);
    PrefsManager::SetPlayerState(3, vehicle3);
  }

  TempDir dir_;
  SqliteStore store_;
  // Declared last and so destroyed first, while the store and its directory still exist.
  World world;
};

TEST_F(AchivementsTest, EachConditionShowsOnlyItsOwnClaimControl) {
  struct Case {
    int base;
    int vehicle1;
    int vehicle3;
    int snow;
    std::set<int> claims;
  };
  // Claims 1, 2, 4, 6 and 7 open when the base counter reaches 2, 3, 10, 15 and 20, so the rows
  // sit on both sides of the later steps: 9 and 10, 14 and 15, 19 and 20. Claims 3 and 5 depend on
  // the vehicles alone.
  const Case cases[] = {
      {1, 0, 0, 1, {}},  // fresh installation
      {2, 0, 0, 1, {1}},
      {3, 0, 0, 1, {1, 2}},
      {9, 0, 0, 1, {1, 2}},
      {10, 0, 0, 1, {1, 2, 4}},
      {14, 0, 0, 1, {1, 2, 4}},
      {15, 0, 0, 1, {1, 2, 4, 6}},
      {19, 0, 0, 1, {1, 2, 4, 6}},
      {20, 0, 0, 1, {1, 2, 4, 6, 7}},
      {1, 1, 0, 1, {3}},
      {1, 0, 1, 1, {5}},
      {1, 2, 2, 1, {}},   // ownership counts only when exactly 1
      {1, 0, 0, 20, {}},  // only the base environment's counter counts
      {20, 1, 1, 1, {1, 2, 3, 4, 5, 6, 7}},
  };
  for (const Case& c : cases) {
    // Clears the counters of the case before. Earlier panels stay in the world, but each Panel
    // reads only through its own pointers.
    PlayerPrefs::DeleteAll();
    Progress(c.base, c.vehicle1, c.vehicle3);
    PrefsManager::SetSnowLevelLocking(c.snow);
    Panel panel(world);
    panel.Open();
    EXPECT_EQ(panel.Claims(), c.claims) << "base " << c.base << ", vehicles " << c.vehicle1 << "/"
                                        << c.vehicle3 << ", snow " << c.snow;
    EXPECT_TRUE(panel.Ticks().empty());
  }
}

TEST_F(AchivementsTest, OpeningShowsTheWallet) {
  PrefsManager::SetCoinsValue(1234);
  Panel panel(world);
  panel.Open();
  EXPECT_EQ(panel.component->Amounts, 1234);
  EXPECT_EQ(panel.wallet->text, "1234");
}

TEST_F(AchivementsTest, AClaimPaysOnceShowsTheTickAndFeedsTheCounter) {
  Progress(2, 0, 0);
  PrefsManager::SetCoinsValue(50);
  Panel panel(world);
  panel.Open();
  panel.component->L1_Claim();
  // The first achievement pays 200, so 50 becomes 250; the congratulation counter gets the 200
  // alone, not the new balance.
  EXPECT_EQ(PrefsManager::GetCoinsValue(), 250);
  EXPECT_EQ(panel.wallet->text, "250");
  EXPECT_EQ(panel.counter->reward, 200);
  EXPECT_EQ(PlayerPrefs::GetInt("claim1"), 1);
  EXPECT_TRUE(panel.Claims().empty());
  EXPECT_EQ(panel.Ticks(), std::set<int>{1});

  // The call returns true even though the claim is refused, so it is the unchanged balance that
  // shows the refusal.
  ASSERT_TRUE(CallOperation(*panel.component, "L1_Claim"));
  EXPECT_EQ(PrefsManager::GetCoinsValue(), 250) << "a second claim must pay nothing";

  panel.Reopen();
  EXPECT_TRUE(panel.Claims().empty());
  EXPECT_EQ(panel.Ticks(), std::set<int>{1});
  EXPECT_EQ(panel.wallet->text, "250");
}

TEST_F(AchivementsTest, ClaimingAllSevenPaysTheirSum) {
  Progress(20, 1, 1);
  Panel panel(world);
  panel.Open();
  for (int i = 1; i <= Achivements::kCount; ++i)
    ASSERT_TRUE(CallOperation(*panel.component, "L" + std::to_string(i) + "_Claim"));
  // The wallet starts empty, so this is the seven prizes alone; the first is 200 and the last
  // 2000.
  EXPECT_EQ(PrefsManager::GetCoinsValue(), 6500);
  EXPECT_TRUE(panel.Claims().empty());
  EXPECT_EQ(panel.Ticks(), (std::set<int>{1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(AchivementsTest, ATickShowsWhateverTheConditionAndOnlyTheValueOneCounts) {
  // Claim 4 is stored as taken though base 3 is below its 10, so its tick shows without the
  // condition. The 2 under claim2 isn't 1 and leaves that claim open.
  PlayerPrefs::SetInt("claim4", 1);
  PlayerPrefs::SetInt("claim2", 2);
  Progress(3, 0, 0);
  Panel panel(world);
  panel.Open();
  EXPECT_EQ(panel.Claims(), (std::set<int>{1, 2}));
  EXPECT_EQ(panel.Ticks(), std::set<int>{4});
}

TEST_F(AchivementsTest, AfterAWipeEveryClaimIsOpenAgain) {
  Progress(20, 1, 1);
  {
    Panel panel(world);
    panel.Open();
    for (int i = 1; i <= Achivements::kCount; ++i)
      CallOperation(*panel.component, "L" + std::to_string(i) + "_Claim");
  }
  PrefsManager::DeleteAll();
  // The wipe clears the store but not the scene, so the old panel is removed here and the progress
  // is written again.
  world.ClearScene();
  Progress(20, 1, 1);
  Panel panel(world);
  panel.Open();
  EXPECT_EQ(panel.Claims(), (std::set<int>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_TRUE(panel.Ticks().empty());
  panel.component->L7_Claim();
  // 2000 and not 8500: the wipe emptied the wallet's 6500 as well.
  EXPECT_EQ(PrefsManager::GetCoinsValue(), 2000);
}

TEST_F(AchivementsTest, AClaimClicksThroughTheSoundManager) {
  world.AddSystem(CreateAudioSystem(world, true));
  // Holds back the components' start until resource and click are set; Instance is checked only
  // after the release.
  world.HoldLifecycle();
  GameObject& sounds = world.CreateObject("SoundManager");
  sounds.AddComponent<AudioSource>();
  SoundManager& manager = sounds.AddComponent<SoundManager>();
  GameObject& effects = world.CreateObject("All Audio Sources", &sounds.transform());
  AudioSource& channel = effects.AddComponent<AudioSource>();
  manager.resource = &effects;
  manager.click = Silence("click");
  world.ReleaseLifecycle();
  ASSERT_EQ(SoundManager::Instance, &manager);

  Panel panel(world);
  panel.Open();
  panel.component->CongratulationClaim(10);
  // The click plays on the source of the child object that resource points to, not on the
  // manager's own.
  EXPECT_EQ(channel.clip, manager.click);
  EXPECT_EQ(PrefsManager::GetCoinsValue(), 10);
}

TEST_F(AchivementsTest, MissingSceneReferencesAreReportedAndTheClaimStillPays) {
  Progress(20, 0, 0);
  Panel panel(world);
  // Three entries leave index 6, the place of achievement 7, out of range.
  panel.component->Claim.resize(3);
  panel.component->congurlationpanel = Handle<GameObject>();
  // Starts before Open so that errors of both the opening and the claim are kept.
  LogCapture log;
  panel.Open();
  panel.component->L7_Claim();
  EXPECT_EQ(PrefsManager::GetCoinsValue(), 2000);
  // Payment, stored claim and tick don't depend on the parts reported missing.
  EXPECT_EQ(PlayerPrefs::GetInt("claim7"), 1);
  EXPECT_EQ(panel.Ticks(), std::set<int>{7});
  std::string errors;
  for (const LogCapture::Line& line : log.Lines())
    if (line.level == LogLevel::Error) errors += line.text + "\n";
  EXPECT_NE(errors.find("'AchievementsPanel': Claim has no object 6 for achievement 7"),
            std::string::npos)
      << errors;
  EXPECT_NE(errors.find("congurlationpanel has no MoneyCounterAuto"), std::string::npos) << errors;
  EXPECT_NE(errors.find("no SoundManager is registered"), std::string::npos) << errors;
}

}  // namespace
}  // namespace ark
