// Audio sources headless: the silent mixer moves playback on with the frame's real time, so
// tests can ask what a source plays; an output buffer shows what it would sound like.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "platform/audio.h"
#include "platform/window.h"
#include "platform/world.h"

namespace ark {
namespace {

// Makes a clip whose samples all equal `level`, so the mixed output can be read directly as a
// gain. At the default rate, 0.25 s becomes 250 samples.
AudioClip Constant(const std::string& name, float seconds, float level = 1, int rate = 1000) {
  AudioClipData data;
  data.name = name;
  data.frequency = rate;
  data.samples.assign(static_cast<std::size_t>(seconds * static_cast<float>(rate)), level);
  return AudioClip::FromData(std::move(data));
}

class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest() {
    world.AddSystem(CreateAudioSystem(world, true));
    source = &world.CreateObject("speaker").AddComponent<AudioSource>();
  }
  // The listener's volume and pause are static and outlive the world, so they are put back here;
  // otherwise one test's settings would leak into the next.
  ~AudioSourceTest() override {
    AudioListener::SetVolume(1);
    AudioListener::SetPause(false);
  }
  // Steps in frames of 0.1 s. Adding 0.5 before the cast rounds to the nearest count, so a
  // quotient a hair under 3 still gives three frames.
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / 0.1f + 0.5f); ++i) world.Step(0.1f);
  }
  // The left channel's level over 10 ms of mixing.
  float Level() {
    // Ten stereo frames, interleaved, make twenty floats; at 1000 Hz they last the 0.01 s passed
    // to Advance. Mixing also moves playback on, so each call costs the source 10 ms.
    std::vector<float> out(2 * 10, 0.0f);
    AudioMixer::Advance(world, 0.01, out.data(), 10, 1000);
    return out[0];
  }

  World world;
  AudioSource* source = nullptr;
  const AudioClip music = Constant("music", 1.0f);
  const AudioClip click = Constant("click", 0.25f);
};

TEST_F(AudioSourceTest, AClipGivenToABusySourceRestartsIt) {
  source->clip = music;
  source->Play();
  Run(0.5f);
  EXPECT_NEAR(source->time(), 0.5f, 1e-4f);
  // The source is halfway through the music here, so the zero time checked below shows that Play
  // began the new clip from its start.
  source->clip = click;
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.0f);
  // Running past the end of a clip that does not loop stops the source and takes its time back to
  // zero.
  Run(0.3f);  // the click is 0.25 s long
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.0f);
}

TEST_F(AudioSourceTest, StopAndLoop) {
  source->clip = music;
  source->Play();
  Run(0.3f);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.0f);
  source->loop = true;
  source->Play();
  // Two and a half seconds of a one-second clip wrap twice and leave 0.5 s.
  Run(2.5f);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.5f, 1e-3f);
}

TEST_F(AudioSourceTest, PlaybackGoesOnWhileTheGameIsPausedButNotWhileTheListenerIs) {
  source->clip = music;
  source->Play();
  // Game time stands still at scale zero, but the source must still gain the full 0.2 s.
  world.time().SetTimeScale(0);
  Run(0.2f);
  EXPECT_NEAR(source->time(), 0.2f, 1e-4f);
  AudioListener::SetPause(true);
  Run(0.5f);
  EXPECT_NEAR(source->time(), 0.2f, 1e-4f);
  // A paused listener holds the position without ending playback, so the source still counts as
  // playing and later goes on from 0.2 s.
  EXPECT_TRUE(source->isPlaying());
  AudioListener::SetPause(false);
  Run(0.2f);
  EXPECT_NEAR(source->time(), 0.4f, 1e-4f);
}

TEST_F(AudioSourceTest, VolumeMuteAndMasterVolumeScaleTheSound) {
  source->clip = music;
  source->loop = true;
  source->Play();
  EXPECT_NEAR(Level(), 1.0f, 1e-5f);
  source->volume = 0.5f;
  EXPECT_NEAR(Level(), 0.5f, 1e-5f);
  AudioListener::SetVolume(0.5f);
  // Source and master volume multiply: 0.5 * 0.5 = 0.25.
  EXPECT_NEAR(Level(), 0.25f, 1e-5f);
  AudioListener::SetVolume(7);  // clamped
  EXPECT_EQ(AudioListener::volume(), 1.0f);
  // Muting silences the output but leaves the source playing.
  source->mute = true;
  EXPECT_EQ(Level(), 0.0f);
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsLayerOverEachOtherAndLeaveTheClipAlone) {
  source->clip = music;
  source->Play();
  Run(0.2f);
  source->PlayOneShot(click);
  source->PlayOneShot(click, 0.5f);
  EXPECT_EQ(source->playingOneShots(), 2);
  EXPECT_NEAR(Level(), 2.5f, 1e-5f);  // the clip, a click and a half-loud click
  // The 0.2 s run plus the 10 ms that Level() mixed.
  EXPECT_NEAR(source->time(), 0.21f, 1e-4f);
  // Both clicks last 0.25 s and are over by now, while the music has reached only about 0.51 s of
  // its second.
  Run(0.3f);
  EXPECT_EQ(source->playingOneShots(), 0);
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, DisabledSourcePlaysNothingAndDisablingStopsIt) {
  source->clip = music;
  source->Play();
  source->SetEnabled(false);
  EXPECT_FALSE(source->isPlaying());
  // Neither call may take effect on a disabled source: no clip starts and no one-shot is kept.
  source->Play();
  source->PlayOneShot(click);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->playingOneShots(), 0);
  source->SetEnabled(true);  // plays on enable, as it would on creation
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, PitchSpeedsPlaybackUp) {
  source->clip = music;
  source->pitch = 2;
  source->Play();
  // 0.3 s of real time at double pitch covers 0.6 s of the clip.
  Run(0.3f);
  EXPECT_NEAR(source->time(), 0.6f, 1e-4f);
}

}  // namespace
}  // namespace ark
