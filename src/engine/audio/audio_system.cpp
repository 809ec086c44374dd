// The audio system: the mixer driven once per frame, feeding a sound device when there is one.

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "platform/log.h"
#include "platform/window.h"
#include "platform/world.h"

namespace ark {
namespace {

constexpr int kRate = 44100;
constexpr double kLowWater = 0.04;   // queue silence below this much buffered sound [Units: s]
constexpr double kTarget = 0.07;     // ... up to this much
constexpr double kHighWater = 0.25;  // drop a frame's sound above this much [Units: s]

class AudioSystem : public WorldSystem {
 public:
  AudioSystem(World& world, SDL_AudioDeviceID device) : world_(world), device_(device) {}
  ~AudioSystem() override {
    if (!device_) return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  void Render() override {
    if (AudioListener::pause()) return;  // every source stands still
    const double seconds = world_.time().unscaledDeltaTime();
    if (!device_) {
      AudioMixer::Advance(world_, seconds, nullptr, 0, kRate);
      return;
    }
    carry_ += seconds * kRate;
    const int frames = static_cast<int>(std::floor(carry_));
    carry_ -= frames;
    buffer_.assign(static_cast<std::size_t>(frames) * 2, 0.0f);
    AudioMixer::Advance(world_, seconds, buffer_.data(), frames, kRate);
    for (float& s : buffer_) s = std::clamp(s, -1.0f, 1.0f);
    Queue();
  }

 private:
  // Keeps the device's queue between the low and high water marks, so a slow or fast frame
  // neither starves it nor lets the delay grow.
  void Queue() {
    const double queued = SDL_GetQueuedAudioSize(device_) / (2.0 * sizeof(float) * kRate);
    if (queued > kHighWater) return;
    if (queued < kLowWater) {
      const std::vector<float> silence(static_cast<std::size_t>((kTarget - queued) * kRate) * 2,
                                       0.0f);
      SDL_QueueAudio(device_, silence.data(), static_cast<Uint32>(silence.size() * sizeof(float)));
    }
    SDL_QueueAudio(device_, buffer_.data(), static_cast<Uint32>(buffer_.size() * sizeof(float)));
  }

  World& world_;
  SDL_AudioDeviceID device_;
  double carry_ = 0;
  std::vector<float> buffer_;
};

SDL_AudioDeviceID OpenDevice(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return 0;
  }
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (device == 0) {
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return 0;
  }
  SDL_PauseAudioDevice(device, 0);
  return device;
}

}  // namespace

std::unique_ptr<WorldSystem> CreateAudioSystem(World& world, bool headless) {
  SDL_AudioDeviceID device = 0;
  if (!headless) {
    std::string error;
    device = OpenDevice(error);
    if (!device) Log::Error("No sound device (" + error + "); sounds play silently.");
  }
  return std::make_unique<AudioSystem>(world, device);
}

}  // namespace ark
