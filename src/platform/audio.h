#pragma once
// Sound: clips, sources that play them, and the listener's master volume and pause.
//
// A source plays one clip at a time: Play starts its clip from the beginning and cuts what it
// was playing. PlayOneShot layers extra sounds on top without touching the clip. Playback runs
// in real time (it goes on at time scale 0) and is advanced once per frame by the audio system
// (platform/window.h); headless, the same state advances without a device.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/asset_traits.h"
#include "platform/component.h"

namespace ark {

/// Interleaved float samples of a sound.
struct AudioClipData {
  std::string name;
  int frequency = 44100;  ///< [Units: frames per second]
  int channels = 1;       ///< 1 or 2
  std::vector<float> samples;
};

/// A shared, immutable sound; empty when no clip is set.
class AudioClip {
 public:
  AudioClip() = default;
  /// content/audio/<name>.wav (PCM 8/16-bit or float, mono or stereo), loaded once and shared;
  /// empty, with `error` set, when it is missing or malformed.
  static AudioClip Load(std::string_view name, std::string& error);
  static AudioClip FromData(AudioClipData data);

  bool empty() const { return !data_; }
  explicit operator bool() const { return data_ != nullptr; }
  std::string name() const { return data_ ? data_->name : std::string(); }
  float length() const;  ///< [Units: s]
  int frames() const;
  const AudioClipData* data() const { return data_.get(); }
  bool operator==(const AudioClip& other) const { return data_ == other.data_; }

 private:
  std::shared_ptr<const AudioClipData> data_;
};

/// Scene files name clips by file name; an empty name is no clip.
template <>
struct AssetTraits<AudioClip> {
  static bool Assign(AudioClip& field, const std::string& name, std::string& error);
};

class AudioMixer;

class AudioSource : public Component {
 public:
  AudioClip clip;
  bool playOnAwake = true;  ///< plays `clip` each time the source is enabled
  bool loop = false;
  float volume = 1;  ///< [Limit: 0..1]
  float pitch = 1;   ///< playback speed [Limit: 0.1..3]
  bool mute = false;

  /// Plays `clip` from its start, cutting what it played; a disabled source or an empty clip
  /// plays nothing.
  void Play();
  /// Stops the clip and every one-shot.
  void Stop();
  void Pause();
  void UnPause();
  /// Plays `sound` once on top of whatever the source plays.
  void PlayOneShot(const AudioClip& sound, float volume_scale = 1);

  /// True while the clip plays (not one-shots, not while paused).
  bool isPlaying() const { return playing_ && !paused_; }
  /// Seconds into the clip; 0 when stopped.
  float time() const;
  void SetTime(float seconds);
  int playingOneShots() const { return static_cast<int>(one_shots_.size()); }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioMixer;
  struct Voice {
    AudioClip clip;
    double position = 0;  // in clip frames
    float volume = 1;     // one-shot volume scale
  };

  Voice main_;
  bool playing_ = false;
  bool paused_ = false;
  std::vector<Voice> one_shots_;
};

/// The listener: master volume and a global pause of every source.
class AudioListener : public Component {
 public:
  static float volume();
  /// Clamped to 0..1.
  static void SetVolume(float volume);
  static bool pause();
  static void SetPause(bool paused);
};

}  // namespace ark
