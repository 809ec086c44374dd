#pragma once

#include "platform/audio.h"
#include "platform/component.h"
#include "platform/handle.h"

namespace ark {

class GameObject;

/// The game's one player of music, jingles and interface sounds. The first copy created
/// registers itself and survives every scene load; a later copy destroys its object. It owns
/// two single-voice channels: the music channel (the audio source on its own object) and the
/// effects channel (the audio source on `resource`, its first child). Giving a channel a clip
/// restarts it and cuts whatever it was playing.
class SoundManager : public Component {
 public:
  /// The registered sound manager: a read-only view of the pointer that only registration
  /// writes. Cleared when the registered one is torn down with its world.
  static SoundManager* const& Instance;

  Handle<GameObject> resource;  ///< object whose audio source is the effects channel
  AudioClip BgSound;            ///< gameplay music
  AudioClip menuSound;          ///< menu music
  AudioClip click;              ///< button click
  AudioClip one;
  AudioClip two;
  AudioClip three;
  AudioClip go;
  AudioClip LevelComplete;  ///< level-complete jingle
  AudioClip levelFail;      ///< level-fail jingle
  AudioClip timer;          ///< ticking loop of PlayTimmerSound
  AudioClip phoneRingClip;
  AudioClip typingClip;
  AudioClip coinPickClip;
  AudioClip sprayClip;
  /// Wipes the whole preference store each time a sound manager is created (development).
  bool isDeletePrefs = false;

  void Awake() override;
  void OnDestroy() override;

  /// Music channel: plays `clip` from its start.
  void PlayAudio(AudioClip clip);
  /// Effects channel: plays `clip` from its start, cutting the previous effect.
  void PlayOneShotSounds(AudioClip clip);
  /// Effects channel plays `clip`; the music stops.
  void PlayOneShotSoundsFail(AudioClip clip);
  /// Effects channel loops `timer` at half volume; the music stops.
  void PlayTimmerSound();
  /// Effects channel back to its resting state (volume 1, no looping), stopped.
  void OffPlayTimmerSound();

 private:
  static SoundManager* registered;

  AudioSource* MusicChannel() const;
  AudioSource* EffectsChannel() const;
  static void PlayOn(AudioSource* channel, const AudioClip& clip);
  static void StopChannel(AudioSource* channel);
};

}  // namespace ark
