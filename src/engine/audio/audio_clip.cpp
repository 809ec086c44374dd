/*
 * Loads WAV clips by name from the content directory and shares their samples between copies. Load
 * decodes a file once and caches the clip; FromData wraps decoded data, and Assign fills a
 * component's clip field through Load.
 */
#include <fstream>
#include <iterator>
#include <map>

#include "engine/audio/audio_wav.h"
#include "platform/audio.h"

namespace ark {

AudioClip AudioClip::Load(std::string_view name, std::string& error) {
  // Only successful loads are kept, so a missing or broken file is tried again on the next call.
  static std::map<std::string, AudioClip, std::less<>> loaded;
  if (auto it = loaded.find(name); it != loaded.end()) return it->second;
  const std::string path = std::string(ARK_CONTENT_DIR) + "/audio/" + std::string(name) + ".wav";
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "audio clip '" + std::string(name) + "': " + path + " is missing";
    return {};
  }
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                        std::istreambuf_iterator<char>()};
  AudioClipData data;
  data.name = std::string(name);
  std::string why;
  if (!DecodeWav(bytes, data, why)) {
    error = "audio clip '" + std::string(name) + "': " + path + ": " + why;
    return {};
  }
  AudioClip clip = FromData(std::move(data));
  loaded.emplace(std::string(name), clip);
  return clip;
}

AudioClip AudioClip::FromData(AudioClipData data) {
  AudioClip clip;
  // At least one channel and 1 Hz, because frames() and length() divide by these.
  data.channels = std::max(data.channels, 1);
  data.frequency = std::max(data.frequency, 1);
  clip.data_ = std::make_shared<const AudioClipData>(std::move(data));
  return clip;
}

int AudioClip::frames() const {
  // A frame is one sample per channel: 88200 stereo samples are 44100 frames, or one second at
  // 44100 Hz.
  return data_ ? static_cast<int>(data_->samples.size() / static_cast<std::size_t>(data_->channels))
               : 0;
}

float AudioClip::length() const {
  return data_ ? static_cast<float>(frames()) / static_cast<float>(data_->frequency) : 0.0f;
}

bool AssetTraits<AudioClip>::Assign(AudioClip& field, const std::string& name, std::string& error) {
  if (name.empty()) {
    field = AudioClip();
    return true;
  }
  AudioClip clip = AudioClip::Load(name, error);
  // On failure the field keeps its former clip.
  if (clip.empty()) return false;
  field = clip;
  return true;
}

}  // namespace ark
