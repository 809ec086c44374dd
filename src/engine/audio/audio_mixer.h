#pragma once
// Moves every playing source of a world on in real time and, when given a buffer, adds what
// they sound like into it (stereo float, linear resampling, pitch, volumes).

#include "platform/audio.h"

namespace ark {

class World;

class AudioMixer {
 public:
  /// Advances every source by `seconds`; with `out`, adds `frames` stereo frames at `rate`
  /// covering the same stretch of time.
  static void Advance(const World& world, double seconds, float* out, int frames, int rate);

 private:
  struct Span {
    double seconds;
    float* out;
    int frames;
    int rate;
  };
  static void Source(AudioSource& source, const Span& span);
  /// False once a voice that does not loop has played to its end.
  static bool Voice(AudioSource::Voice& voice, float gain, float pitch, bool loop,
                    const Span& span);
};

}  // namespace ark
