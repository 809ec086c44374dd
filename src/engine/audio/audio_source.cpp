/*
 * Keeps the playback state of sound sources and the global volume and pause. Play, Stop and Pause
 * only change flags and positions; the mixer later reads them, moves the positions on and ends
 * finished voices.
 */
#include <algorithm>
#include <cmath>

#include "platform/audio.h"
#include "platform/game_object.h"
#include "platform/registry.h"

namespace ark {
namespace {

float master_volume = 1;
bool master_pause = false;

}  // namespace

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    LogInfo("is disabled; '" + clip.name() + "' is not played.");
    return;
  }
  // The clip is copied into the voice, so changing the field later does not affect what is
  // playing. A repeated Play starts from the beginning.
  main_ = Voice{clip, 0, 1};
  playing_ = !clip.empty();
  paused_ = false;
}

void AudioSource::Stop() {
  playing_ = false;
  paused_ = false;
  main_.position = 0;
  one_shots_.clear();
}

void AudioSource::Pause() {
  // Pausing a stopped source leaves it unpaused.
  paused_ = playing_;
}
void AudioSource::UnPause() {
  paused_ = false;
}

void AudioSource::PlayOneShot(const AudioClip& sound, float volume_scale) {
  if (sound.empty()) return;
  if (!isActiveAndEnabled()) {
    LogInfo("is disabled; '" + sound.name() + "' is not played.");
    return;
  }
  // Each call adds its own voice, so the same sound can overlap itself. A negative scale becomes
  // silence.
  one_shots_.push_back(Voice{sound, 0, std::max(volume_scale, 0.0f)});
}

float AudioSource::time() const {
  if (!playing_ || main_.clip.empty()) return 0;
  return static_cast<float>(main_.position / main_.clip.data()->frequency);
}

void AudioSource::SetTime(float seconds) {
  if (main_.clip.empty() || !std::isfinite(seconds)) return;
  const double frames = static_cast<double>(main_.clip.frames());
  // Positions count clip frames, so 0.5 s at 44100 Hz is 22050; times outside the clip go to its
  // nearest end.
  main_.position =
      std::clamp(static_cast<double>(seconds) * main_.clip.data()->frequency, 0.0, frames);
}

void AudioSource::OnEnable() {
  // Runs on every enabling, so a source switched off and on again restarts its clip.
  if (playOnAwake && !clip.empty()) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

float AudioListener::volume() {
  return master_volume;
}

void AudioListener::SetVolume(float volume) {
  // The finite test comes first because clamp would let NaN through.
  master_volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : master_volume;
}

bool AudioListener::pause() {
  return master_pause;
}
void AudioListener::SetPause(bool paused) {
  master_pause = paused;
}

ARK_REGISTER_COMPONENT(AudioSource, {
  t.Field("clip", &AudioSource::clip);
  t.Field("playOnAwake", &AudioSource::playOnAwake);
  t.Field("loop", &AudioSource::loop);
  t.Field("volume", &AudioSource::volume);
  t.Field("pitch", &AudioSource::pitch);
  t.Field("mute", &AudioSource::mute);
  t.Op("Play", &AudioSource::Play);
  t.Op("Stop", &AudioSource::Stop);
  t.Op("Pause", &AudioSource::Pause);
  t.Op("UnPause", &AudioSource::UnPause);
})

ARK_REGISTER_COMPONENT(AudioListener, {})

}  // namespace ark
