/*
 * Turns the bytes of a RIFF WAVE file into float samples. The decoder walks the chunks after the
 * 12-byte header, takes the format from the format chunk, checks it, and then converts the first
 * data chunk sample by sample. The format must be read before the data, because its width and
 * channel count divide the data size. The clip is written only once the data chunk is accepted, so
 * a failed call leaves it as it was.
 */
#include "engine/audio/audio_wav.h"

#include <cstring>

namespace ark {
namespace {

// The top byte is widened to unsigned first, since a value of 128 or more shifted by 24 would not
// fit an int.
std::uint32_t U32(const std::uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t U16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

struct Format {
  std::uint16_t tag = 0;  // 1 integer PCM, 3 float
  std::uint16_t channels = 0;
  std::uint32_t rate = 0;
  std::uint16_t bits = 0;
};

float Sample(const std::uint8_t* p, const Format& f) {
  switch (f.bits) {
    case 8:
      // Eight-bit samples are unsigned with silence at 128: 0 gives -1 and 128 gives 0.
      return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
    case 16:
      return static_cast<float>(static_cast<std::int16_t>(U16(p))) / 32768.0f;
    case 24: {
      const auto raw = static_cast<std::uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16));
      // Moving the sample to the top puts its sign at bit 31, and shifting back spreads it: bytes
      // FF FF FF become -1, not 16777215.
      return static_cast<float>(static_cast<std::int32_t>(raw << 8) >> 8) / 8388608.0f;
    }
    default: {
      if (f.tag == 3) {
        float v;
        std::memcpy(&v, p, 4);
        return v;
      }
      return static_cast<float>(static_cast<std::int32_t>(U32(p))) / 2147483648.0f;
    }
  }
}

bool Supported(const Format& f, std::string& error) {
  const bool integer = f.tag == 1 && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
  const bool floating = f.tag == 3 && f.bits == 32;
  if (!integer && !floating) {
    error = "sample format " + std::to_string(f.tag) + " with " + std::to_string(f.bits) +
            " bits is not supported (PCM 8/16/24/32-bit or 32-bit float)";
    return false;
  }
  if (f.channels < 1 || f.channels > 2) {
    error = std::to_string(f.channels) + " channels are not supported (1 or 2)";
    return false;
  }
  if (f.rate < 1000 || f.rate > 192000) {
    error = "sample rate " + std::to_string(f.rate) + " is out of range";
    return false;
  }
  return true;
}

}  // namespace

bool DecodeWav(const std::vector<std::uint8_t>& bytes, AudioClipData& clip, std::string& error) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    error = "not a RIFF WAVE file";
    return false;
  }
  Format format;
  bool have_format = false;
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    const std::uint8_t* chunk = bytes.data() + at;
    const std::size_t size = U32(chunk + 4);
    const std::size_t body = at + 8;
    // Comparing with the bytes left avoids a sum that could overflow; the loop condition keeps the
    // body offset within the file.
    if (size > bytes.size() - body) {
      error = "a chunk runs past the end of the file";
      return false;
    }
    if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
      format = {U16(chunk + 8), U16(chunk + 10), U32(chunk + 12), U16(chunk + 22)};
      if (format.tag == 0xFFFE && size >= 26) format.tag = U16(chunk + 32);  // extensible
      if (!Supported(format, error)) return false;
      have_format = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!have_format) {
        error = "the data chunk comes before the format chunk";
        return false;
      }
      const std::size_t width = format.bits / 8u;
      // Drops a partial last frame: 10 bytes of 16-bit stereo hold 5 samples, or 2 whole frames,
      // so 4 are kept.
      const std::size_t count = size / width / format.channels * format.channels;
      clip.samples.resize(count);
      for (std::size_t i = 0; i < count; ++i)
        clip.samples[i] = Sample(bytes.data() + body + i * width, format);
      clip.frequency = static_cast<int>(format.rate);
      clip.channels = format.channels;
      return true;
    }
    at = body + size + (size & 1);  // chunks are padded to even sizes
  }
  error = have_format ? "there is no data chunk" : "there is no format chunk";
  return false;
}

}  // namespace ark
