/*
 * Turns text recipes into short mono WAV files. build reads the lines in order: a tone, noise or
 * notes line fills a Voice that readOptions refines, render adds it to one shared sample buffer,
 * and at "end" finish scales, fades and writes that buffer. Voices are mixed by addition, so their
 * amplitudes matter relative to one another while the recipe's peak sets the final level. Seeds
 * rise through the whole file, so a voice inserted early reseeds those after it.
 */
#include "soundsynth.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "random.h"

namespace {

constexpr double PI = 3.14159265358979323846;
// Peaks are normalised to under half of full scale: effects play over the music and over
// each other on three channels, and the mix must not clip. Rare, long effects ask for less.
constexpr float PEAK = 0.45f;
// In seconds: at 44800 Hz the fade covers 268 samples (268.8 cut down).
constexpr double EDGE_FADE = 0.006;

// phase counts cycles, not radians, and its whole part is dropped. A triangle climbs from -1 at p
// = 0 through 0 at 0.25 to 1 at 0.5 and falls back. A name not listed here gives a sine.
double waveAt(const std::string& wave, double phase, double duty) {
  double p = phase - std::floor(phase);
  if (wave == "square") return p < duty ? 0.8 : -0.8;
  if (wave == "triangle") return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
  if (wave == "saw") return 2 * p - 1;
  return std::sin(2 * PI * p);
}

// WAV numbers are stored lowest byte first: 44800 (0xAF00) in 4 bytes becomes 00 AF 00 00.
void putLe(std::vector<unsigned char>& b, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

}  // namespace

// A leading b is the note, a second b a flat. c#5 gives 12 * (5 + 1) + 0 + 1 = 73, and eb3 gives
// 48 + 4 - 1 = 51.
int noteNumber(const std::string& name) {
  static const int steps[7] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
  if (name.empty() || name[0] < 'a' || name[0] > 'g') return -1;
  int n = steps[name[0] - 'a'];
  size_t i = 1;
  if (i < name.size() && name[i] == '#') { ++n; ++i; }
  else if (i < name.size() && name[i] == 'b') { --n; ++i; }
  if (i >= name.size()) return -1;
  bool negative = name[i] == '-';
  if (negative) ++i;
  if (i >= name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) return -1;
  int octave = name[i] - '0';
  if (negative) octave = -octave;
  return 12 * (octave + 1) + n;
}

double noteFrequency(const std::string& name) {
  int n = noteNumber(name);
  // Equal temperament counted from a4, number 69: c5 is 72, so 440 * 2^(3/12) is about 523.3 Hz.
  return n < 0 ? 0 : 440.0 * std::pow(2.0, (n - 69) / 12.0);
}

std::vector<unsigned char> wavBytes(const std::vector<float>& samples, int rate) {
  std::vector<unsigned char> b;
  uint32_t dataSize = static_cast<uint32_t>(samples.size() * 2);
  for (char c : std::string("RIFF")) b.push_back(c);
  // The RIFF size leaves out the first 8 of the 44 header bytes. One second at 44800 Hz has 89600
  // data bytes and gives 89636.
  putLe(b, 36 + dataSize, 4);
  for (char c : std::string("WAVEfmt ")) b.push_back(c);
  putLe(b, 16, 4);
  putLe(b, 1, 2);  // PCM
  putLe(b, 1, 2);  // mono
  putLe(b, rate, 4);
  putLe(b, rate * 2, 4);
  putLe(b, 2, 2);
  putLe(b, 16, 2);
  for (char c : std::string("data")) b.push_back(c);
  putLe(b, dataSize, 4);
  for (float s : samples) {
    // Clamping first keeps the result within 16 bits; a peak of 0.45 becomes 14745.
    int v = static_cast<int>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    putLe(b, static_cast<uint32_t>(static_cast<int16_t>(v)) & 0xFFFF, 2);
  }
  return b;
}

int cSoundSynth::build(const std::string& path) {
  cSourceFile file(path);
  std::vector<std::string> tokens;
  std::string name;
  std::vector<float> samples;
  float peak = PEAK;
  unsigned seed = 1;
  while (file.nextTokens(tokens)) {
    const std::string& word = tokens[0];
    if (word == "sound" && tokens.size() >= 2) {
      name = tokens[1];
      samples.clear();
      peak = PEAK;
      if (tokens.size() >= 4 && tokens[2] == "peak") peak = static_cast<float>(std::clamp(numberToken(file, tokens, 3), 0.05, 0.5));
    } else if (word == "end") {
      // An empty name means that no recipe is open.
      if (name.empty()) file.complain("end without sound");
      else finish(name, samples, peak);
      name.clear();
    } else if (word == "tone" && tokens.size() >= 7) {
      Voice v;
      v.wave = tokens[1];
      v.start = numberToken(file, tokens, 2);
      v.duration = numberToken(file, tokens, 3);
      v.f0 = numberToken(file, tokens, 4);
      v.f1 = numberToken(file, tokens, 5);
      v.amp = numberToken(file, tokens, 6);
      // A voice with a bad option is left out and takes no seed.
      if (readOptions(file, tokens, 7, v)) render(v, samples, seed++);
    } else if (word == "noise" && tokens.size() >= 4) {
      Voice v;
      v.wave = "noise";
      v.start = numberToken(file, tokens, 1);
      v.duration = numberToken(file, tokens, 2);
      v.amp = numberToken(file, tokens, 3);
      if (readOptions(file, tokens, 4, v)) render(v, samples, seed++);
    } else if (word == "notes" && tokens.size() >= 7) {
      Voice v;
      v.wave = tokens[1];
      double start = numberToken(file, tokens, 2), step = numberToken(file, tokens, 3);
      v.duration = numberToken(file, tokens, 4);
      v.amp = numberToken(file, tokens, 5);
      size_t i = 6;
      std::vector<std::string> names;
      while (i < tokens.size() && (tokens[i] == "r" || noteNumber(tokens[i]) >= 0)) names.push_back(tokens[i++]);
      if (!readOptions(file, tokens, i, v)) continue;
      for (size_t k = 0; k < names.size(); ++k) {
        // A rest is skipped, but k still counts it: with step 0.1, the e5 in "c5 r e5" starts 0.2
        // s after the first note.
        if (names[k] == "r") continue;
        v.start = start + step * k;
        v.f0 = v.f1 = noteFrequency(names[k]);
        render(v, samples, seed++);
      }
    } else file.complain("unknown or short line: " + word);
  }
  if (!name.empty()) file.complain("sound without end: " + name);
  return file.errors();
}

// Values are fetched with ++i, so a missing one lands past the last token, where numberToken
// complains. The result compares error counts, so earlier mistakes in the file don't reject this
// voice.
bool cSoundSynth::readOptions(cSourceFile& file, const std::vector<std::string>& t, size_t i, Voice& v) {
  int before = file.errors();
  for (; i < t.size(); ++i) {
    const std::string& o = t[i];
    if (o == "attack") v.attack = numberToken(file, t, ++i);
    else if (o == "release") v.release = numberToken(file, t, ++i);
    else if (o == "decay") v.decay = numberToken(file, t, ++i);
    else if (o == "duty") v.duty = numberToken(file, t, ++i);
    else if (o == "crackle") v.crackle = numberToken(file, t, ++i);
    else if (o == "highpass") v.highPass = numberToken(file, t, ++i);
    else if (o == "exp") v.expSweep = true;
    else if (o == "vib") { v.vibRate = numberToken(file, t, ++i); v.vibDepth = numberToken(file, t, ++i); }
    else if (o == "trem") { v.tremRate = numberToken(file, t, ++i); v.tremDepth = numberToken(file, t, ++i); }
    else if (o == "cutoff") { v.cutoff0 = numberToken(file, t, ++i); v.cutoff1 = numberToken(file, t, ++i); }
    else file.complain("unknown option: " + o);
  }
  return file.errors() == before;
}

void cSoundSynth::render(const Voice& v, std::vector<float>& samples, unsigned seed) {
  int first = static_cast<int>(v.start * SOUND_RATE);
  int count = static_cast<int>(v.duration * SOUND_RATE);
  if (count <= 0) return;
  // The buffer only grows; gaps between voices stay silent.
  if (static_cast<int>(samples.size()) < first + count) samples.resize(first + count, 0.0f);
  cRandom random(seed * 7919u + 17u);
  double phase = 0, filtered = 0, grain = 1, lowPart = 0;
  // One-pole filter coefficient: 1000 Hz gives about 0.131, and 0 Hz gives 0.
  const double highK = 1.0 - std::exp(-2 * PI * v.highPass / SOUND_RATE);
  for (int n = 0; n < count; ++n) {
    double t = n / double(SOUND_RATE), along = n / double(count);
    // The logarithmic sweep divides by f0, so both ends must be above zero. Halfway from 200 to
    // 800 Hz it is at 400, the linear one at 500.
    double f = v.expSweep && v.f0 > 0 && v.f1 > 0 ? v.f0 * std::pow(v.f1 / v.f0, along) : v.f0 + (v.f1 - v.f0) * along;
    if (v.vibDepth > 0) f *= std::pow(2.0, v.vibDepth * std::sin(2 * PI * v.vibRate * t) / 12.0);
    double s;
    if (v.wave == "noise") {
      double cutoff = v.cutoff0 + (v.cutoff1 - v.cutoff0) * along;
      double k = 1.0 - std::exp(-2 * PI * cutoff / SOUND_RATE);
      filtered += k * (random.between(-1.0f, 1.0f) - filtered);
      // A new loudness is drawn once per 224 samples and held in between.
      if (v.crackle > 0 && n % CRACKLE_GRAIN == 0) grain = random.unit() < v.crackle ? 1.0 : 0.15;
      s = filtered * 1.6 * grain;
      if (v.highPass > 0) {  // what a second, slower filter lets through is taken away
        lowPart += highK * (s - lowPart);
        s -= lowPart;
      }
    } else {
      // Adding up the phase keeps the wave continuous while f changes; f * t would jump during
      // sweeps and vibrato.
      phase += f / SOUND_RATE;
      s = waveAt(v.wave, phase, v.duty);
    }
    double env = 1.0;
    // With attack 0 this test fails, so there is no division by zero; the release below works
    // likewise.
    if (t < v.attack) env = t / v.attack;
    double left = (count - n) / double(SOUND_RATE);
    if (left < v.release) env *= left / v.release;
    if (v.decay > 0) env *= std::exp(-v.decay * t);
    // The factor swings between 1 and 1 - tremDepth, starting at 1.
    if (v.tremDepth > 0) env *= 1.0 - v.tremDepth * 0.5 * (1 - std::cos(2 * PI * v.tremRate * t));
    samples[first + n] += static_cast<float>(s * env * v.amp);
  }
}

void cSoundSynth::finish(const std::string& name, std::vector<float>& samples, float wanted) {
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  // A silent buffer has no peak to divide by and stays as it is.
  if (peak > 0)
    for (float& s : samples) s *= wanted / peak;
  // Short fades at both ends so that no sound starts or stops with a click.
  int fade = static_cast<int>(EDGE_FADE * SOUND_RATE);
  int n = static_cast<int>(samples.size());
  // In a sound shorter than two fades both ramps overlap and multiply; i < n keeps both indices
  // inside.
  for (int i = 0; i < fade && i < n; ++i) {
    float g = i / float(fade);
    samples[i] *= g;
    samples[n - 1 - i] *= g;
  }
  out.writeBytes("sfx/" + name, wavBytes(samples, SOUND_RATE));
}
