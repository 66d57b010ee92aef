// picstack-soundgen: synthesises the game's sound clips and music loop, and writes them as MP3: the
// format every phone browser's Web Audio decodes and SDL2_mixer plays, at a tenth of a WAV's size.
//   picstack-soundgen data        (run from the repository root; the output is committed)

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <lame/lame.h>

namespace fs = std::filesystem;

namespace {

constexpr int kRate = 22050;
constexpr float kTau = 6.28318531f;

using Samples = std::vector<float>;

Samples silence(float seconds) { return Samples(static_cast<std::size_t>(seconds * kRate), 0.0f); }

float noteHz(int semitonesFromA4) { return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f); }

// A bell-like tone: a few inharmonic partials with their own decays.
void bell(Samples& out, float start, float hz, float length, float gain) {
  const float partials[][3] = {{1.0f, 1.0f, 1.0f}, {2.0f, 0.45f, 1.6f}, {3.01f, 0.22f, 2.4f}, {4.2f, 0.1f, 3.5f}};
  const auto first = static_cast<std::size_t>(start * kRate);
  const auto count = static_cast<std::size_t>(length * kRate);
  for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float attack = std::min(1.0f, t / 0.004f);
    float v = 0.0f;
    for (const auto& p : partials) v += p[1] * std::sin(kTau * hz * p[0] * t) * std::exp(-t * p[2] * 3.0f / length);
    out[first + i] += v * attack * gain;
  }
}

// A soft pluck: a decaying triangle-ish wave.
void pluck(Samples& out, float start, float hz, float length, float gain) {
  const auto first = static_cast<std::size_t>(start * kRate);
  const auto count = static_cast<std::size_t>(length * kRate);
  for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float phase = std::fmod(hz * t, 1.0f);
    const float tri = 4.0f * std::abs(phase - 0.5f) - 1.0f;
    const float env = std::min(1.0f, t / 0.006f) * std::exp(-t * 5.0f);
    out[first + i] += (0.7f * tri + 0.3f * std::sin(kTau * hz * t)) * env * gain;
  }
}

// A warm pad: detuned sines with a slow swell, for the music bed.
void pad(Samples& out, float start, float hz, float length, float gain) {
  const auto first = static_cast<std::size_t>(start * kRate);
  const auto count = static_cast<std::size_t>(length * kRate);
  for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float env = std::sin(3.14159265f * std::min(1.0f, t / length));
    const float v = std::sin(kTau * hz * t) + 0.6f * std::sin(kTau * hz * 1.003f * t) +
                    0.3f * std::sin(kTau * hz * 2.0f * t);
    out[first + i] += v * env * env * gain;
  }
}

Samples pop(float fromHz, float toHz, float length) {
  Samples out = silence(length);
  float phase = 0.0f;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float u = t / length;
    phase += kTau * (fromHz + (toHz - fromHz) * std::sqrt(u)) / kRate;
    out[i] = std::sin(phase) * std::min(1.0f, t / 0.003f) * std::exp(-u * 6.0f) * 0.8f;
  }
  return out;
}

Samples chime() {
  Samples out = silence(0.7f);
  bell(out, 0.0f, noteHz(7), 0.6f, 0.35f);   // E5
  bell(out, 0.07f, noteHz(14), 0.6f, 0.3f);  // B5
  return out;
}

Samples winJingle() {
  Samples out = silence(1.8f);
  const int notes[] = {3, 7, 10, 15};  // C5 E5 G5 C6
  for (int i = 0; i < 4; ++i) bell(out, 0.12f * static_cast<float>(i), noteHz(notes[i]), 1.1f, 0.3f);
  bell(out, 0.55f, noteHz(19), 1.2f, 0.22f);
  bell(out, 0.55f, noteHz(15), 1.2f, 0.22f);
  return out;
}

Samples click() { return pop(1400.0f, 900.0f, 0.05f); }

// A short sine sweep with a quick attack and an exponential fall, scaled to a peak of `gain`.
Samples sweep(float fromHz, float toHz, float length, float decay, float gain) {
  Samples out = silence(length);
  float phase = 0.0f;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float u = t / length;
    phase += kTau * (fromHz + (toHz - fromHz) * u) / kRate;
    const float body = std::sin(phase) + 0.25f * std::sin(2.0f * phase);
    out[i] = body * std::min(1.0f, t / 0.002f) * std::exp(-u * decay) * gain / 1.25f;
  }
  return out;
}

// Picking a stack up: a light upward blip, over before the stack has risen.
Samples pickUp() { return sweep(620.0f, 1180.0f, 0.07f, 5.0f, 0.45f); }

// A stack landing: a soft, low knock.
Samples land() { return sweep(300.0f, 150.0f, 0.13f, 7.0f, 0.6f); }

// A refused drop: two short falling notes of a hollow triangle tone, unlike any pop or chime.
Samples refuse() {
  Samples out = silence(0.24f);
  const float notes[][2] = {{0.0f, 392.0f}, {0.1f, 294.0f}};  // G4 then D4
  for (const auto& [start, hz] : notes) {
    const auto first = static_cast<std::size_t>(start * kRate);
    const auto count = static_cast<std::size_t>(0.13f * kRate);
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
      const float t = static_cast<float>(i) / kRate;
      const float phase = std::fmod(hz * t, 1.0f);
      const float tri = 4.0f * std::abs(phase - 0.5f) - 1.0f;
      const float env = std::min(1.0f, t / 0.004f) * std::exp(-t * 22.0f);
      out[first + i] += tri * env * 0.5f;
    }
  }
  return out;
}

Samples musicLoop() {
  // Four bars per chord, I-vi-IV-V in C at 96 beats a minute, eight chords: a 20 second loop.
  constexpr float beat = 60.0f / 96.0f;
  const int chords[][3] = {{-9, -5, -2}, {-12, -9, -5}, {-16, -12, -9}, {-14, -10, -7},
                           {-9, -5, -2}, {-12, -9, -5}, {-16, -12, -9}, {-14, -10, -7}};
  const int melody[] = {3, 7, 10, 7, 12, 10, 7, 5, 3, 5, 7, 3, 5, 2, -2, 2};
  Samples out = silence(beat * 4.0f * 8.0f);
  for (int c = 0; c < 8; ++c) {
    const float t0 = beat * 4.0f * static_cast<float>(c);
    for (int n : chords[c]) pad(out, t0, noteHz(n), beat * 4.0f, 0.05f);
    for (int b = 0; b < 4; ++b) {
      pluck(out, t0 + beat * static_cast<float>(b), noteHz(chords[c][b % 3] + 12), beat * 0.9f, 0.09f);
      const int m = melody[(c * 2 + b / 2) % 16];
      if (b % 2 == 0) bell(out, t0 + beat * static_cast<float>(b) + beat * 0.5f, noteHz(m + 12), beat * 1.4f, 0.06f);
    }
  }
  float peak = 0.0f;
  for (float v : out) peak = std::max(peak, std::abs(v));
  for (float& v : out) v *= 0.55f / std::max(peak, 1e-6f);
  // Let the tail of the loop fade into its start so the seam is not heard.
  const auto fade = static_cast<std::size_t>(0.05f * kRate);
  for (std::size_t i = 0; i < fade; ++i) {
    const float k = static_cast<float>(i) / static_cast<float>(fade);
    out[i] *= k;
    out[out.size() - 1 - i] *= k;
  }
  return out;
}

// Mono MP3 at the clips' own rate, a constant 64 kbit/s: the tones and the music show no artefacts
// at that rate. The first frame carries LAME's Info tag with the encoder's delay and padding, which
// decoders use to cut the silence MP3 adds at both ends (a click would start 50 ms late without it).
bool writeMp3(const fs::path& path, const Samples& samples) {
  constexpr int kKbps = 64;
  std::vector<short> pcm;
  pcm.reserve(samples.size());
  for (float s : samples) pcm.push_back(static_cast<short>(std::clamp(s, -1.0f, 1.0f) * 32000.0f));
  lame_global_flags* lame = lame_init();
  if (!lame) return false;
  lame_set_num_channels(lame, 1);
  lame_set_mode(lame, MONO);
  lame_set_in_samplerate(lame, kRate);
  lame_set_out_samplerate(lame, kRate);
  lame_set_VBR(lame, vbr_off);
  lame_set_brate(lame, kKbps);
  lame_set_quality(lame, 2);
  lame_set_bWriteVbrTag(lame, 1);
  lame_set_write_id3tag_automatic(lame, 0);
  std::vector<unsigned char> mp3(pcm.size() * 5 / 4 + 7200 + 2 * 7200);
  int size = lame_init_params(lame) < 0 ? -1
             : lame_encode_buffer(lame, pcm.data(), pcm.data(), static_cast<int>(pcm.size()), mp3.data(),
                                  static_cast<int>(mp3.size()));
  if (size >= 0) {
    const int flushed = lame_encode_flush(lame, mp3.data() + size, static_cast<int>(mp3.size()) - size);
    size = flushed < 0 ? -1 : size + flushed;
  }
  // The tag's final form, written over the frame the encoder kept for it at the start.
  unsigned char tag[2880];
  const std::size_t tagSize = size >= 0 ? lame_get_lametag_frame(lame, tag, sizeof tag) : 0;
  lame_close(lame);
  if (size < 0 || tagSize == 0 || tagSize > static_cast<std::size_t>(size)) return false;
  std::copy(tag, tag + tagSize, mp3.begin());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(mp3.data()), size);
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: picstack-soundgen DATA_DIR\n");
    return 2;
  }
  const fs::path dir = fs::path(argv[1]) / "Sounds";
  fs::create_directories(dir);
  const struct {
    const char* name;
    Samples samples;
  } clips[] = {{"Pop1.mp3", pop(320.0f, 820.0f, 0.12f)},
               {"Pop2.mp3", chime()},
               {"Win.mp3", winJingle()},
               {"Click.mp3", click()},
               {"PickUp.mp3", pickUp()},
               {"Land.mp3", land()},
               {"Refuse.mp3", refuse()},
               {"Music.mp3", musicLoop()}};
  for (const auto& clip : clips) {
    if (!writeMp3(dir / clip.name, clip.samples)) {
      std::fprintf(stderr, "picstack-soundgen: cannot write %s\n", (dir / clip.name).c_str());
      return 1;
    }
    std::printf("%-10s %.2f s\n", clip.name, static_cast<double>(clip.samples.size()) / kRate);
  }
  return 0;
}
