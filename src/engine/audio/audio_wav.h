#pragma once
// Reading RIFF WAVE files: PCM 8/16/24/32-bit integer or 32-bit float, one or two channels.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio.h"

namespace ark {

/// Decodes `bytes` into `clip` (samples, frequency, channels); false with `error` saying what
/// is wrong with the file.
bool DecodeWav(const std::vector<std::uint8_t>& bytes, AudioClipData& clip, std::string& error);

}  // namespace ark
