/*
 * Sends sounds through PlayOn, which puts a clip on one of two audio sources and starts it. The
 * sources are looked up again on each call, so no pointer is kept when `resource` changes or its
 * object goes away. A failed lookup has logged its error by the time PlayOn or StopChannel ignores
 * the null. PlayTimmerSound leaves the effects source looping at half volume until
 * OffPlayTimmerSound undoes it.
 */
#include "state/SoundManager.h"

#include <string>

#include "platform/game_object.h"
#include "platform/registry.h"
#include "platform/world.h"
#include "state/PrefsManager.h"

namespace ark {

SoundManager* SoundManager::registered = nullptr;
// Bound to the pointer itself and not to its value, so it follows later changes of `registered`,
// while callers cannot assign through it.
SoundManager* const& SoundManager::Instance = SoundManager::registered;

void SoundManager::Awake() {
  if (registered && registered != this) {
    LogInfo("one is already registered; this copy destroys its object.");
    world().Destroy(gameObject());
  } else {
    registered = this;
    scenes().DontDestroyOnLoad(gameObject());
  }
  // Outside the branches, so a copy about to be destroyed wipes the preferences too.
  if (isDeletePrefs) PrefsManager::DeleteAll();
}

void SoundManager::OnDestroy() {
  // The teardown of a copy must not clear the pointer, which still names the first one.
  if (registered == this) registered = nullptr;
}

void SoundManager::PlayAudio(AudioClip clip) {
  PlayOn(MusicChannel(), clip);
}

void SoundManager::PlayOneShotSounds(AudioClip clip) {
  PlayOn(EffectsChannel(), clip);
}

void SoundManager::PlayOneShotSoundsFail(AudioClip clip) {
  PlayOn(EffectsChannel(), clip);
  // Runs even when the effects source is missing: the music stops although no clip was played.
  StopChannel(MusicChannel());
}

void SoundManager::PlayTimmerSound() {
  AudioSource* effects = EffectsChannel();
  PlayOn(effects, timer);
  if (effects) {
    // PlayOn changes only the clip, so both settings stay on the source: an effect started before
    // OffPlayTimmerSound also loops at half volume.
    effects->volume = 0.5f;
    effects->loop = true;
  }
  StopChannel(MusicChannel());
}

void SoundManager::OffPlayTimmerSound() {
  AudioSource* effects = EffectsChannel();
  if (!effects) return;
  effects->loop = false;
  effects->volume = 1.0f;
  effects->Stop();
}

// A missing channel is a scene fault: it is reported and the sound is skipped, so that a
// button press never brings the game down.
AudioSource* SoundManager::MusicChannel() const {
  AudioSource* source = gameObject().GetComponent<AudioSource>();
  if (!source) LogError("the object has no AudioSource for music; the music call is skipped.");
  return source;
}

AudioSource* SoundManager::EffectsChannel() const {
  AudioSource* source = resource ? resource->GetComponent<AudioSource>() : nullptr;
  if (!source)
    LogError("field 'resource' names no object with an AudioSource; the effect is skipped.");
  return source;
}

void SoundManager::PlayOn(AudioSource* channel, const AudioClip& clip) {
  if (!channel) return;
  channel->clip = clip;
  channel->Play();
}

void SoundManager::StopChannel(AudioSource* channel) {
  if (channel) channel->Stop();
}

ARK_REGISTER_COMPONENT(SoundManager, {
  t.Field("resource", &SoundManager::resource);
  t.Field("BgSound", &SoundManager::BgSound);
  t.Field("menuSound", &SoundManager::menuSound);
  t.Field("click", &SoundManager::click);
  t.Field("one", &SoundManager::one);
  t.Field("two", &SoundManager::two);
  t.Field("three", &SoundManager::three);
  t.Field("go", &SoundManager::go);
  t.Field("LevelComplete", &SoundManager::LevelComplete);
  t.Field("levelFail", &SoundManager::levelFail);
  t.Field("timer", &SoundManager::timer);
  t.Field("phoneRingClip", &SoundManager::phoneRingClip);
  t.Field("typingClip", &SoundManager::typingClip);
  t.Field("coinPickClip", &SoundManager::coinPickClip);
  t.Field("sprayClip", &SoundManager::sprayClip);
  t.Field("isDeletePrefs", &SoundManager::isDeletePrefs);
  t.Op("PlayTimmerSound", &SoundManager::PlayTimmerSound);
  t.Op("OffPlayTimmerSound", &SoundManager::OffPlayTimmerSound);
})

}  // namespace ark
