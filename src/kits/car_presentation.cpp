// What CarController shows and sounds like: the engine's audio sources, pitched with the rpm,
// and the wheel meshes posed on the simulated wheels.

#include <algorithm>
#include <string>

#include "kits/vehicle_rig.h"
#include "platform/audio.h"
#include "platform/game_object.h"
#include "platform/transform.h"
#include "platform/vehicle.h"
#include "platform/world.h"

namespace ark {
namespace {

constexpr const char* kAudioChildName = "All Audio Sources";
constexpr const char* kEngineClip = "engine_hum";
constexpr float kIdlePitch = 0.7f;
constexpr float kRedlinePitch = 2.0f;

// Reuses a direct child of that name, so a holder that came with the vehicle is found and no
// second one is created beside it.
GameObject& AudioChild(GameObject& vehicle) {
  for (Transform* child : vehicle.transform().children())
    if (child->gameObject().name() == kAudioChildName) return child->gameObject();
  return vehicle.world().CreateObject(kAudioChildName, &vehicle.transform());
}

}  // namespace

void CarController::FindSounds() {
  GameObject& holder = AudioChild(gameObject());
  for (AudioSource* source : holder.GetComponentsInChildren<AudioSource>(true))
    sounds_.emplace_back(source);
  // Sources already on the vehicle take precedence; the default hum is added only when there are
  // none.
  if (!sounds_.empty()) return;
  std::string error;
  AudioClip clip = AudioClip::Load(kEngineClip, error);
  if (clip.empty()) {
    // On failure sounds_ stays empty, and UpdateSound then loops over nothing.
    LogError(std::string("engine sound '") + kEngineClip + "' could not be loaded (" + error +
             "); the vehicle drives silently");
    return;
  }
  auto& source = holder.AddComponent<AudioSource>();
  source.clip = clip;
  source.loop = true;
  source.playOnAwake = false;
  sounds_.emplace_back(source);
}

void CarController::Update() {
  if (time().timeScale() == 0) StoreUnstoredFuel();  // paused: the player may quit from here
  UpdateSound();
  PoseWheelMeshes();
}

void CarController::UpdateSound() {
  // OnDisable leaves engine_running_ as it is, so the enabled test is needed to silence a parked
  // vehicle.
  const bool on = isActiveAndEnabled() && engine_running_;
  const float span = std::max(maxRpm - idleRpm, 1.0f);
  // With idle at 1000 and maximum at 7000, 4000 rpm gives a load of 0.5 and a pitch of 1.35. A
  // stopped engine at 0 rpm clamps to 0.
  const float load = std::clamp((rpm_ - idleRpm) / span, 0.0f, 1.0f);
  for (const Handle<AudioSource>& handle : sounds_) {
    AudioSource* source = handle.get();
    // The handle gives null once its source is gone.
    if (!source) continue;
    source->pitch = kIdlePitch + (kRedlinePitch - kIdlePitch) * load;
    // This runs every frame, so Play and Stop are called only when the state differs.
    if (on && !source->isPlaying()) source->Play();
    if (!on && source->isPlaying()) source->Stop();
  }
}

void CarController::PoseWheelMeshes() {
  if (!rig_->recorded) return;
  // The list may be shorter or longer than the wheel count; surplus meshes stay unposed and empty
  // entries are skipped.
  const int count = std::min(static_cast<int>(wheelMeshes.size()), kWheelCount);
  for (int i = 0; i < count; ++i)
    if (GameObject* mesh = wheelMeshes[i].get())
      mesh->transform().SetPositionAndRotation(rig_->wheelPosition[i], rig_->wheelRotation[i]);
}

}  // namespace ark
