// The sound manager headless: the silent mixer advances playback with the hand-driven clock,
// so the tests ask each channel what it plays, from where, how loud and whether it loops.

#include "state/SoundManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/store/sqlite_store.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/window.h"
#include "platform/world.h"
#include "state/PrefsManager.h"
#include "support/temp_dir.h"

namespace ark {
namespace {

// Every sample is a constant 0.1 at 1000 samples a second, so the length in seconds sets the
// sample count directly: 0.25 s gives 250 samples.
AudioClip Silence(const std::string& name, float seconds) {
  AudioClipData data;
  data.name = name;
  data.frequency = 1000;
  data.samples.assign(static_cast<std::size_t>(seconds * 1000.0f), 0.1f);
  return AudioClip::FromData(std::move(data));
}

class SoundManagerTest : public testing::Test {
 protected:
  SoundManagerTest() : store_(dir_.path()) {
    PlayerPrefs::Install(&store_);
    world.AddSystem(CreateAudioSystem(world, true));
  }
  // Runs before the members are destroyed, so PlayerPrefs stops pointing at the store while the
  // store still exists.
  ~SoundManagerTest() override { PlayerPrefs::Install(nullptr); }

  // A sound manager as a scene builds it: every field is set before its Awake runs.
  SoundManager& Spawn(const std::string& name, bool wipe = false, bool with_effects = true) {
    return Spawn(world, name, wipe, with_effects);
  }
  // The music source sits on the manager's own object and the effects source on a child that
  // `resource` points to. With `with_effects` false there is no child and the handle stays empty.
  SoundManager& Spawn(World& into, const std::string& name, bool wipe, bool with_effects = true) {
    into.HoldLifecycle();
    GameObject& object = into.CreateObject(name);
    object.SetTag("SoundManager");
    object.AddComponent<AudioSource>();
    SoundManager& manager = object.AddComponent<SoundManager>();
    if (with_effects) {
      GameObject& effects = into.CreateObject("All Audio Sources", &object.transform());
      effects.AddComponent<AudioSource>();
      manager.resource = Handle<GameObject>(&effects);
    }
    manager.BgSound = bg;
    manager.menuSound = menu;
    manager.click = click;
    manager.LevelComplete = complete;
    manager.levelFail = fail;
    manager.timer = timer;
    manager.isDeletePrefs = wipe;
    into.ReleaseLifecycle();
    return manager;
  }
  static AudioSource& Music(SoundManager& manager) {
    return *manager.gameObject().GetComponent<AudioSource>();
  }
  // Dereferences `resource`, so it may be used only on a manager spawned with effects.
  static AudioSource& Effects(SoundManager& manager) {
    return *manager.resource->GetComponent<AudioSource>();
  }
  // Rounds to the nearest whole number of 0.1 s steps. Without the added 0.5, a quotient such as
  // 2.9999 from 0.3 would be cut to two steps instead of three.
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / 0.1f + 0.5f); ++i) world.Step(0.1f);
  }

  // Declaration order matters: the store is built from the directory's path, and on the way out it
  // is destroyed before the directory is removed.
  TempDir dir_;
  SqliteStore store_;
  World world;
  const AudioClip bg = Silence("bg", 5.0f);
  const AudioClip menu = Silence("menu", 5.0f);
  const AudioClip click = Silence("click", 0.25f);
  const AudioClip complete = Silence("complete", 1.0f);
  const AudioClip fail = Silence("fail", 1.0f);
  const AudioClip timer = Silence("timer", 0.5f);
};

TEST_F(SoundManagerTest, ASecondCopyGoesAtTheEndOfTheFrameAndTheFirstPlaysOn) {
  SoundManager& first = Spawn("SoundManager");
  EXPECT_EQ(SoundManager::Instance, &first);
  first.PlayAudio(first.BgSound);
  Run(0.5f);

  // Held by handle because the object is destroyed during the next step. A handle turns false
  // then, where a reference would dangle.
  const Handle<GameObject> second(&Spawn("SoundManager (2)").gameObject());
  EXPECT_TRUE(second);  // still there until the frame ends
  EXPECT_TRUE(world.IsDestroyPending(*second));
  EXPECT_EQ(SoundManager::Instance, &first);
  world.Step(0.1f);
  EXPECT_FALSE(second);
  EXPECT_EQ(SoundManager::Instance, &first);
  EXPECT_TRUE(Music(first).isPlaying());
  EXPECT_EQ(Music(first).clip, bg);
  // Five steps before the second copy and the one that removed it make 0.6 s, so the first copy's
  // playback was neither restarted nor paused.
  EXPECT_NEAR(Music(first).time(), 0.6f, 1e-4f);
}

TEST_F(SoundManagerTest, TheRegisteredOneSurvivesSceneLoadsWithItsEffectsChild) {
  SoundManager& manager = Spawn("SoundManager");
  // An ordinary object as the control: it must go with the scene, which shows that the manager's
  // survival is not just ClearScene doing nothing.
  const Handle<GameObject> level(&world.CreateObject("Level"));
  manager.PlayAudio(manager.menuSound);
  world.ClearScene();
  EXPECT_FALSE(level);
  EXPECT_EQ(world.FindWithTag("SoundManager"), &manager.gameObject());
  EXPECT_TRUE(manager.resource);
  EXPECT_TRUE(Music(manager).isPlaying());
}

TEST_F(SoundManagerTest, TheWipeSwitchClearsTheStoreInEitherCopy) {
  const bool cases[][2] = {{false, false}, {true, false}, {false, true}, {true, true}};
  for (const auto& wipes : cases) {
    SCOPED_TRACE(testing::Message() << "first wipes " << wipes[0] << ", second " << wipes[1]);
    // The world is new for each case but the store belongs to the fixture, so the coins are set
    // back to 900 before each spawn. They are read with no step in between, so the wipe has to
    // happen within Spawn itself.
    World scene;
    PrefsManager::SetCoinsValue(900);
    Spawn(scene, "SoundManager", wipes[0]);
    EXPECT_EQ(PrefsManager::GetCoinsValue(), wipes[0] ? 0 : 900);
    PrefsManager::SetCoinsValue(900);
    Spawn(scene, "SoundManager (2)", wipes[1]);  // wipes even though it is on its way out
    EXPECT_EQ(PrefsManager::GetCoinsValue(), wipes[1] ? 0 : 900);
  }
}

TEST_F(SoundManagerTest, TheTimerLeavesTheEffectsChannelLoopingAtHalfVolumeUntilSwitchedOff) {
  SoundManager& manager = Spawn("SoundManager");
  manager.PlayAudio(manager.BgSound);
  ASSERT_TRUE(CallOperation(manager, "PlayTimmerSound"));
  EXPECT_FALSE(Music(manager).isPlaying());
  EXPECT_EQ(Effects(manager).clip, timer);
  EXPECT_EQ(Effects(manager).volume, 0.5f);
  EXPECT_TRUE(Effects(manager).loop);

  Run(0.2f);
  manager.PlayOneShotSounds(manager.click);
  EXPECT_EQ(Effects(manager).clip, click);
  // The timer clip had already played for 0.2 s; a new clip starts from its beginning but inherits
  // the channel's loop and half volume.
  EXPECT_EQ(Effects(manager).time(), 0.0f);
  Run(1.1f);  // more than four clicks long
  EXPECT_TRUE(Effects(manager).isPlaying());
  EXPECT_EQ(Effects(manager).volume, 0.5f);
  // The click lasts 0.25 s, so 1.1 s is four full loops (1.0 s) and 0.1 s into the fifth.
  EXPECT_NEAR(Effects(manager).time(), 0.1f, 1e-3f);

  ASSERT_TRUE(CallOperation(manager, "OffPlayTimmerSound"));
  EXPECT_FALSE(Effects(manager).isPlaying());
  EXPECT_EQ(Effects(manager).volume, 1.0f);
  EXPECT_FALSE(Effects(manager).loop);
}

TEST_F(SoundManagerTest, SwitchingTheTimerOffOnAnIdleChannelRestoresItsRestingState) {
  SoundManager& manager = Spawn("SoundManager");
  Effects(manager).volume = 0.3f;  // scene settings before any timer call
  Effects(manager).loop = true;
  // The resting state is fixed at full volume without looping. The 0.3 and the loop set above are
  // overwritten, not remembered and put back.
  manager.OffPlayTimmerSound();
  Run(0.2f);
  EXPECT_FALSE(Effects(manager).isPlaying());
  EXPECT_EQ(Effects(manager).volume, 1.0f);
  EXPECT_FALSE(Effects(manager).loop);
}

TEST_F(SoundManagerTest, TheJingleReplacesTheMusicAndNothingBringsTheMusicBack) {
  SoundManager& manager = Spawn("SoundManager");
  manager.PlayAudio(manager.BgSound);
  Run(0.3f);
  manager.PlayAudio(manager.LevelComplete);
  EXPECT_EQ(Music(manager).clip, complete);
  EXPECT_EQ(Music(manager).time(), 0.0f);
  Run(1.5f);  // past the jingle's end
  EXPECT_FALSE(Music(manager).isPlaying());
  // The finished clip stays assigned to the channel, so `clip` alone doesn't tell whether anything
  // is still sounding.
  EXPECT_EQ(Music(manager).clip, complete);
  manager.PlayAudio(manager.BgSound);
  EXPECT_TRUE(Music(manager).isPlaying());
}

TEST_F(SoundManagerTest, EachChannelPlaysOneClipAtATimeAndLeavesTheOtherAlone) {
  SoundManager& manager = Spawn("SoundManager");
  manager.PlayAudio(manager.BgSound);
  manager.PlayOneShotSounds(manager.click);
  Run(0.1f);
  manager.PlayOneShotSounds(manager.click);  // a second click cuts the first
  EXPECT_EQ(Effects(manager).time(), 0.0f);
  // Zero one-shots means that the click plays as the channel's own clip, which is why a new sound
  // replaces the old one instead of mixing with it.
  EXPECT_EQ(Effects(manager).playingOneShots(), 0);
  manager.PlayOneShotSounds(manager.LevelComplete);
  EXPECT_EQ(Effects(manager).clip, complete);
  // The music has moved on by exactly the single step run so far, untouched by three sounds on the
  // effects channel.
  EXPECT_NEAR(Music(manager).time(), 0.1f, 1e-4f);

  // Unlike PlayOneShotSounds, this call also stops the music.
  manager.PlayOneShotSoundsFail(manager.levelFail);
  EXPECT_EQ(Effects(manager).clip, fail);
  EXPECT_TRUE(Effects(manager).isPlaying());
  EXPECT_FALSE(Music(manager).isPlaying());
}

TEST_F(SoundManagerTest, AMissingEffectsChannelIsReportedAndTheSoundSkipped) {
  // Capturing starts before the manager is spawned, so an error logged while it wakes up is caught
  // as well as one logged by the calls below.
  LogCapture log;
  SoundManager& manager = Spawn("SoundManager", false, false);
  manager.PlayAudio(manager.BgSound);
  manager.PlayOneShotSounds(manager.click);
  manager.PlayTimmerSound();
  manager.OffPlayTimmerSound();
  EXPECT_TRUE(log.ContainsError("SoundManager on 'SoundManager': field 'resource'"));
  EXPECT_FALSE(Music(manager).isPlaying());  // the timer still stops the music
}

}  // namespace
}  // namespace ark
