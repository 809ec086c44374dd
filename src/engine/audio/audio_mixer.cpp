/*
 * Steps the sources of a world through their clips and mixes them into a stereo buffer. Advance
 * visits each live source, Source works out its gain and pitch, and Voice mixes and moves one
 * playback position. Sound is added to the buffer, so the caller clears it beforehand and limits
 * the sum.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/world.h"

namespace ark {
namespace {

// Interpolated sample of `channel` at a fractional frame position.
float At(const AudioClipData& clip, double position, int channel, bool loop, int frames) {
  // Position 2.25 blends three quarters of frame 2 with one quarter of frame 3.
  const auto i = static_cast<int>(position);
  const float t = static_cast<float>(position - i);
  int j = i + 1;
  if (j >= frames) j = loop ? 0 : frames - 1;
  // A mono clip gives its only channel to both sides.
  const int c = std::min(channel, clip.channels - 1);
  const auto a = clip.samples[static_cast<std::size_t>(i * clip.channels + c)];
  const auto b = clip.samples[static_cast<std::size_t>(j * clip.channels + c)];
  return a + (b - a) * t;
}

}  // namespace

void AudioMixer::Advance(const World& world, double seconds, float* out, int frames, int rate) {
  const Span span{seconds, out, frames, rate};
  world.ForEachLive<AudioSource>([&](AudioSource& source) { Source(source, span); });
}

void AudioMixer::Source(AudioSource& s, const Span& span) {
  const float gain = s.mute ? 0.0f : std::clamp(s.volume, 0.0f, 1.0f) * AudioListener::volume();
  const float pitch = std::clamp(s.pitch, 0.1f, 3.0f);
  if (s.playing_ && !s.paused_ && !Voice(s.main_, gain, pitch, s.loop, span)) {
    s.playing_ = false;
    s.main_.position = 0;
  }
  // One-shots play on while the main voice is paused, do not loop, and are removed at their end.
  std::erase_if(s.one_shots_, [&](AudioSource::Voice& v) {
    return !Voice(v, gain * v.volume, pitch, false, span);
  });
}

bool AudioMixer::Voice(AudioSource::Voice& voice, float gain, float pitch, bool loop,
                       const Span& span) {
  const AudioClipData* clip = voice.clip.data();
  const int frames = voice.clip.frames();
  if (!clip || frames == 0) return false;
  const double length = frames;
  // A silent voice skips the mixing but still moves on below, so unmuting resumes at the right
  // place.
  if (span.out && gain > 0) {
    // Clip frames per output frame: a 22050 Hz clip at pitch 1 and a 44100 Hz output gives 0.5.
    const double step = clip->frequency * static_cast<double>(pitch) / span.rate;
    for (int i = 0; i < span.frames; ++i) {
      double p = voice.position + i * step;
      if (p >= length) {
        if (!loop) break;
        p = std::fmod(p, length);
      }
      span.out[2 * i] += At(*clip, p, 0, loop, frames) * gain;
      span.out[2 * i + 1] += At(*clip, p, 1, loop, frames) * gain;
    }
  }
  voice.position += span.seconds * clip->frequency * pitch;
  if (voice.position < length) return true;
  if (!loop) return false;
  voice.position = std::fmod(voice.position, length);
  return true;
}

}  // namespace ark
