// Generates the game's sound clips as 16-bit mono WAV files: interface sounds, jingles, two
// music loops and engine sounds. Usage: make_audio OUTPUT_DIR
// The output is the same on every run; each file is written under a temporary name and then
// renamed, so builds running side by side never see half a file.

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = std::numbers::pi;

using Samples = std::vector<double>;

// Equal temperament: 12 semitones double the frequency, so 0 gives 440 Hz, 12 gives 880 and -12
// gives 220.
double Note(int semitones_from_a4) {
  return 440.0 * std::pow(2.0, semitones_from_a4 / 12.0);
}

// Deterministic noise, so every build writes the same bytes.
double Noise(std::uint32_t& state) {
  // Unsigned overflow wraps at 32 bits, which serves as the generator's modulus. The caller's
  // state advances, so successive calls differ.
  state = state * 1664525u + 1013904223u;
  // Drops the low 8 bits, the least random ones in this kind of generator. The remaining 24 bits
  // divided by 2^23 give 0 to just under 2, shifted to the range from -1 up to but not including
  // 1.
  return static_cast<double>(state >> 8) / static_cast<double>(1u << 23) - 1.0;
}

// Fixes the clip's length: Tone and the burst form of Noise mix into this buffer and drop whatever
// would run past its end.
Samples Silence(double seconds) {
  return Samples(static_cast<std::size_t>(seconds * kRate), 0.0);
}

// Adds a tone: `shape` maps a phase in cycles to a sample; the envelope rises in `attack`
// and decays exponentially with time constant `decay`.
void Tone(Samples& out, double start, double length, double frequency, double volume,
          const std::function<double(double)>& shape, double attack = 0.005, double decay = 0.15) {
  const auto first = static_cast<std::size_t>(start * kRate);
  const auto count = static_cast<std::size_t>(length * kRate);
  for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // Three factors: a linear rise, the decay, and a ramp over the last 10 ms. With the defaults
    // the level is about 0.49 after 2.5 ms and 0.37 after 0.15 s.
    const double envelope = std::min(1.0, t / attack) * std::exp(-t / decay) *
                            std::min(1.0, (length - t) / 0.01);  // no click at the cut
    // Adds rather than assigns, so that overlapping tones mix.
    out[first + i] += volume * envelope * shape(t * frequency);
  }
}

double Sine(double phase) {
  return std::sin(2 * kPi * phase);
}
double Square(double phase) {
  return std::fmod(phase, 1.0) < 0.5 ? 0.6 : -0.6;
}
double Triangle(double phase) {
  // Starts at its peak: phase 0 gives 1, 0.25 gives 0 and 0.5 gives -1. The attack in Tone hides
  // that jump from silence.
  return 4 * std::abs(std::fmod(phase, 1.0) - 0.5) - 1;
}
double Bell(double phase) {
  // The upper partial sits just off the octave, so it slips against the fundamental by one full
  // cycle in every 100 and the timbre keeps shifting.
  return 0.7 * Sine(phase) + 0.3 * Sine(phase * 2.01);
}

// Mixes in a decaying burst that starts at full volume, with no attack. The seed is a copy, so
// equal seeds give identical bursts.
void Noise(Samples& out, double start, double length, double volume, double decay,
           std::uint32_t seed) {
  const auto first = static_cast<std::size_t>(start * kRate);
  for (std::size_t i = 0; i < static_cast<std::size_t>(length * kRate) && first + i < out.size();
       ++i) {
    const double t = static_cast<double>(i) / kRate;
    out[first + i] += volume * std::exp(-t / decay) * Noise(seed);
  }
}

Samples Click() {
  Samples s = Silence(0.08);
  Tone(s, 0, 0.08, 1800, 0.5, Sine, 0.001, 0.015);
  Tone(s, 0, 0.08, 900, 0.3, Triangle, 0.001, 0.02);
  return s;
}

Samples Tick() {
  Samples s = Silence(0.5);  // one tick per half second when looped
  Tone(s, 0, 0.05, 2600, 0.45, Sine, 0.001, 0.008);
  Noise(s, 0, 0.03, 0.15, 0.004, 7);
  return s;
}

Samples Countdown(int semitone) {
  Samples s = Silence(0.35);
  Tone(s, 0, 0.35, Note(semitone), 0.5, Bell, 0.003, 0.12);
  return s;
}

// Notes start one step apart and ring for a step and a half, so neighbours overlap; the last one
// rings to the end. Coin lasts 2 * 0.07 + 0.25 = 0.39 s: its first note sounds from 0 to 0.105 s,
// its second from 0.07 to 0.39 s.
Samples Arpeggio(const std::vector<int>& notes, double step, double tail, double volume) {
  Samples s = Silence(step * static_cast<double>(notes.size()) + tail);
  for (std::size_t i = 0; i < notes.size(); ++i) {
    const bool last = i + 1 == notes.size();
    Tone(s, step * static_cast<double>(i), last ? tail + step : step * 1.5, Note(notes[i]), volume,
         Bell, 0.004, last ? 0.45 : 0.18);
  }
  return s;
}

Samples Coin() {
  return Arpeggio({14, 19}, 0.07, 0.25, 0.45);
}
Samples LevelComplete() {
  return Arpeggio({3, 7, 10, 15, 10, 15, 19}, 0.12, 0.8, 0.4);
}

Samples LevelFail() {
  Samples s = Silence(1.6);
  const int notes[] = {2, 1, 0, -3};
  // The first three notes last 0.32 s but start 0.3 s apart, so each one's fade-out lies under the
  // start of the next.
  for (int i = 0; i < 4; ++i)
    Tone(s, 0.3 * i, i == 3 ? 1.0 : 0.32, Note(notes[i]), 0.4, Triangle, 0.01, i == 3 ? 0.5 : 0.2);
  return s;
}

// Four bars at 120 beats a minute that loop seamlessly: bass, chords and an arpeggio in a
// major key, with a soft kick and hat.
Samples Music(const std::vector<std::vector<int>>& chords, double brightness) {
  const double beat = 0.5;
  // Sixteen beats make 8 s. Every note ends within its own bar, so nothing is cut off where the
  // loop restarts.
  Samples s = Silence(beat * 16);
  std::uint32_t seed = 11;
  for (int bar = 0; bar < 4; ++bar) {
    // Indexed without a check: the caller must pass at least four chords of at least three notes,
    // with the bass root first.
    const auto& chord = chords[static_cast<std::size_t>(bar)];
    const double t0 = bar * 4 * beat;
    for (int b = 0; b < 4; ++b) {
      Tone(s, t0 + b * beat, beat * 0.9, Note(chord[0] - 24), 0.28, Triangle, 0.01, 0.3);
      Tone(s, t0 + b * beat, 0.12, 55, 0.35, Sine, 0.002, 0.05);
      // The hat falls between beats, and a new seed for each of the 16 keeps them from sounding
      // identical.
      Noise(s, t0 + b * beat + beat / 2, 0.05, 0.05, 0.01, seed++);
    }
    for (int n : chord) Tone(s, t0, 4 * beat * 0.95, Note(n), 0.07, Sine, 0.05, 1.5);
    // Eight half-beat notes an octave above the chord, cycling through its notes as 0, 1, 2, 0, 1,
    // 2, 0, 1.
    for (int k = 0; k < 8; ++k)
      Tone(s, t0 + k * beat / 2, beat / 2, Note(chord[static_cast<std::size_t>(k % 3)] + 12),
           0.12 * brightness, Square, 0.003, 0.08);
  }
  return s;
}

Samples EngineHum() {
  Samples s = Silence(1.0);  // 1 s loop: every partial completes whole cycles
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // No envelope here, because the end must meet the start at full level. The weights add up to
    // less than 1, so the sum can't clip.
    s[i] = 0.35 * Sine(40 * t) + 0.2 * Triangle(80 * t) + 0.08 * Sine(120 * t) +
           0.05 * Square(160 * t);
  }
  return s;
}

Samples Rotor() {
  Samples s = Silence(1.0);
  std::uint32_t seed = 3;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // Swings between 0 and 1. Squaring it below narrows the pulses, since 0.5 becomes 0.25. Six
    // whole cycles fit the clip, so the loop joins at a peak.
    const double chop = 0.5 + 0.5 * std::cos(2 * kPi * 6 * t);  // six blade passes a second
    s[i] = (0.25 * Noise(seed) + 0.2 * Sine(30 * t)) * chop * chop;
  }
  return s;
}

Samples Typing() {
  Samples s = Silence(0.6);
  // Odd strokes come 13 ms late, giving uneven gaps of 123 and 97 ms.
  for (int k = 0; k < 5; ++k)
    Noise(s, 0.11 * k + 0.013 * (k % 2), 0.04, 0.35, 0.006, 21u + static_cast<std::uint32_t>(k));
  return s;
}

Samples PhoneRing() {
  Samples s = Silence(2.0);
  // Sixteen 50 ms notes fill the first 0.8 s with a trill; the other 1.2 s stay silent as the
  // pause between rings.
  for (int k = 0; k < 16; ++k) Tone(s, 0.05 * k, 0.05, k % 2 ? 1200 : 1500, 0.3, Sine, 0.002, 1.0);
  return s;
}

Samples Spray() {
  Samples s = Silence(0.8);
  Noise(s, 0, 0.8, 0.3, 0.35, 5);
  return s;
}

bool Write(const std::filesystem::path& path, const Samples& samples) {
  std::vector<std::int16_t> pcm(samples.size());
  std::transform(samples.begin(), samples.end(), pcm.begin(), [](double v) {
    // Mixed tones can exceed 1, and without the clamp such peaks would not fit in 16 bits.
    return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767));
  });
  const auto data_bytes = static_cast<std::uint32_t>(pcm.size() * 2);
  // WAV headers are little-endian, so the bytes go out lowest first whatever the host's order.
  auto u32 = [](std::ofstream& f, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) f.put(static_cast<char>(v >> (8 * i)));
  };
  auto u16 = [](std::ofstream& f, std::uint16_t v) {
    f.put(static_cast<char>(v));
    f.put(static_cast<char>(v >> 8));
  };
  // The process id keeps parallel builds off each other's temporary file, and staying in the
  // target directory keeps the rename within one file system.
  const std::filesystem::path temporary = path.string() + ".tmp" + std::to_string(::getpid());
  {
    // The stream's scope ends before the rename, so buffered bytes are flushed before the file
    // takes its final name.
    std::ofstream f(temporary, std::ios::binary);
    f.write("RIFF", 4);
    // The size leaves out the first 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for the
    // data chunk's header make 36. A 1 s clip has 44100 data bytes, giving 44136.
    u32(f, 36 + data_bytes);
    f.write("WAVEfmt ", 8);
    u32(f, 16);
    // Format 1 is plain PCM; the next 1 is the channel count.
    u16(f, 1);
    u16(f, 1);
    u32(f, kRate);
    // Bytes per second, then bytes per sample frame and bits per sample; all three must agree with
    // 16-bit mono.
    u32(f, kRate * 2);
    u16(f, 2);
    u16(f, 16);
    f.write("data", 4);
    u32(f, data_bytes);
    // Copies the samples as they lie in memory, so this relies on a little-endian host.
    f.write(reinterpret_cast<const char*>(pcm.data()), static_cast<std::streamsize>(data_bytes));
    if (!f) return false;
  }
  std::filesystem::rename(temporary, path);
  return true;
}

}  // namespace

// A cry that starts high and falls away, with a rough edge: the rider thrown off a bike.
Samples Cry(double pitch, std::uint32_t seed) {
  Samples s = Silence(1.1);
  double phase = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // Accumulates the phase because the pitch changes: multiplying the time by the current pitch
    // would bend it too far. A pitch of 620 Hz falls to about 313 Hz at 1.1 s.
    phase += pitch * (1.0 - 0.45 * t) / kRate;
    const double envelope = std::min(1.0, t / 0.03) * std::exp(-t / 0.6);
    s[i] = envelope * (0.35 * Triangle(phase) + 0.15 * Sine(2 * phase) + 0.04 * Noise(seed));
  }
  return s;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_audio OUTPUT_DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  // The three numbers share one pitch and "go" sounds 12 semitones, an octave, higher. Each clip
  // is synthesised before the first file is written.
  const std::vector<std::pair<const char*, Samples>> clips = {
      {"click", Click()},
      {"tick", Tick()},
      {"countdown_three", Countdown(3)},
      {"countdown_two", Countdown(3)},
      {"countdown_one", Countdown(3)},
      {"countdown_go", Countdown(15)},
      {"coin", Coin()},
      {"level_complete", LevelComplete()},
      {"level_fail", LevelFail()},
      {"menu_music", Music({{3, 7, 10}, {-2, 2, 5}, {0, 3, 7}, {-4, 0, 3}}, 0.8)},
      {"game_music", Music({{3, 7, 10}, {8, 12, 15}, {10, 14, 17}, {-2, 2, 5}}, 1.0)},
      {"engine_hum", EngineHum()},
      {"rotor", Rotor()},
      {"typing", Typing()},
      {"phone_ring", PhoneRing()},
      {"spray", Spray()},
      {"rider_cry_a", Cry(620, 41)},
      {"rider_cry_b", Cry(480, 43)},
  };
  // Stops at the first clip that fails, leaving the earlier files in place; exit code 1 tells this
  // from the 2 for wrong usage.
  for (const auto& [name, samples] : clips) {
    if (!Write(dir / (std::string(name) + ".wav"), samples)) {
      std::fprintf(stderr, "make_audio: could not write %s.wav in %s\n", name, dir.c_str());
      return 1;
    }
  }
  return 0;
}
