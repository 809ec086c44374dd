// Reading WAVE files into clips, and clips named in scene data.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/audio/audio_wav.h"
#include "platform/audio.h"

namespace ark {
namespace {

// Appends the low `bytes` bytes of `value`, lowest first, which is the byte order RIFF uses:
// Put(w, 8000, 4) pushes 0x40, 0x1F, 0x00, 0x00.
void Put(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Builds a 44-byte header followed by `data` unchanged. No field is checked against another, so
// the tests can also ask for formats the decoder must refuse.
std::vector<std::uint8_t> Wave(std::uint16_t tag, std::uint16_t channels, std::uint16_t bits,
                               const std::vector<std::uint8_t>& data, std::uint32_t rate = 8000) {
  std::vector<std::uint8_t> w = {'R', 'I', 'F', 'F'};
  // The RIFF size leaves out its own eight leading bytes, so it counts the other 36 header bytes
  // plus the data.
  Put(w, static_cast<std::uint32_t>(36 + data.size()), 4);
  for (char c : std::string("WAVEfmt ")) w.push_back(static_cast<std::uint8_t>(c));
  Put(w, 16, 4);
  Put(w, tag, 2);
  Put(w, channels, 2);
  Put(w, rate, 4);
  // Bytes per second, then bytes per frame across the channels: 16-bit mono at 8000 Hz gives 16000
  // and 2, float stereo 64000 and 8.
  Put(w, rate * channels * bits / 8, 4);
  Put(w, static_cast<std::uint32_t>(channels * bits / 8), 2);
  Put(w, bits, 2);
  for (char c : std::string("data")) w.push_back(static_cast<std::uint8_t>(c));
  Put(w, static_cast<std::uint32_t>(data.size()), 4);
  w.insert(w.end(), data.begin(), data.end());
  return w;
}

TEST(WavDecoding, SampleFormatsBecomeFloats) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> file;
    int channels;
    std::vector<float> samples;
  };
  // The two floats go in as raw bytes, so the exact values can be expected back.
  std::vector<std::uint8_t> floats(8);
  const float pair[] = {0.25f, -1.0f};
  std::memcpy(floats.data(), pair, 8);
  // Signed samples are divided by half their range: 0x4000 is 16384 / 32768 = 0.5 and 0xC00000 in
  // 24 bits is -0.5. Eight-bit samples are unsigned around 128, so 0xC0 gives (192 - 128) / 128 =
  // 0.5.
  const Case cases[] = {
      {"16-bit mono", Wave(1, 1, 16, {0x00, 0x40, 0x00, 0xC0}), 1, {0.5f, -0.5f}},
      {"8-bit stereo", Wave(1, 2, 8, {0x80, 0xC0}), 2, {0.0f, 0.5f}},
      {"24-bit mono", Wave(1, 1, 24, {0x00, 0x00, 0xC0}), 1, {-0.5f}},
      {"float stereo", Wave(3, 2, 32, floats), 2, {0.25f, -1.0f}},
  };
  for (const Case& c : cases) {
    AudioClipData clip;
    std::string error;
    ASSERT_TRUE(DecodeWav(c.file, clip, error)) << c.what << ": " << error;
    EXPECT_EQ(clip.channels, c.channels) << c.what;
    EXPECT_EQ(clip.frequency, 8000) << c.what;
    // Samples are counted over all channels, so one stereo frame gives two. The assertion also
    // keeps the loop below within bounds.
    ASSERT_EQ(clip.samples.size(), c.samples.size()) << c.what;
    for (std::size_t i = 0; i < c.samples.size(); ++i)
      EXPECT_NEAR(clip.samples[i], c.samples[i], 1e-4f) << c.what;
  }
}

TEST(WavDecoding, DamagedOrUnsupportedFilesAreRefusedWithAReason) {
  auto truncated = Wave(1, 1, 16, {0, 0, 0, 0});
  // Drops three of the four data bytes while the header still announces four.
  truncated.resize(truncated.size() - 3);
  // Each reason is a fragment of the expected message, so the rest of the wording may change
  // freely.
  const std::pair<std::vector<std::uint8_t>, const char*> cases[] = {
      {{'R', 'I', 'F', 'F'}, "not a RIFF WAVE file"},
      {truncated, "runs past the end"},
      {Wave(2, 1, 4, {0, 0}), "not supported"},
      {Wave(1, 6, 16, {0, 0}), "channels"},
  };
  for (const auto& [file, reason] : cases) {
    AudioClipData clip;
    std::string error;
    EXPECT_FALSE(DecodeWav(file, clip, error));
    EXPECT_NE(error.find(reason), std::string::npos) << error;
  }
}

TEST(AudioClipAsset, SceneNamesLoadFromContentAndMissingOnesAreRefused) {
  AudioClip clip;
  std::string error;
  ASSERT_TRUE(AssetTraits<AudioClip>::Assign(clip, "click", error)) << error;
  EXPECT_EQ(clip.name(), "click");
  EXPECT_GT(clip.length(), 0.01f);
  // An empty name is a valid assignment that clears the clip, unlike a name without a file, which
  // fails and reports the path it tried.
  EXPECT_TRUE(AssetTraits<AudioClip>::Assign(clip, "", error));
  EXPECT_TRUE(clip.empty());
  EXPECT_FALSE(AssetTraits<AudioClip>::Assign(clip, "no_such_sound", error));
  EXPECT_NE(error.find("content/audio/no_such_sound.wav"), std::string::npos) << error;
}

}  // namespace
}  // namespace ark
