// Sound effects synthesised from recipes (assets/sounds.txt) and written as 16-bit WAV files.
//
//   sound FILE [peak P]             starts a recipe, closed by "end"; FILE is under data/sfx/; the
//                                   sound is scaled to peak P (0.45 of full scale unless given)
//   tone WAVE START DUR F0 F1 AMP [options]
//   noise START DUR AMP [options]   white noise through a low-pass filter
//   notes WAVE START STEP GATE AMP NOTE... [options]   one tone per note name (c5, f#4, r = rest)
// WAVE is sine, square, triangle or saw. Options: attack S, release S, decay K (exponential
// fall per second), vib RATE DEPTH (depth in semitones), trem RATE DEPTH, duty D (square),
// cutoff C0 C1 (noise filter sweep in Hz), crackle P (noise chopped into grains), exp (pitch
// sweep on a logarithmic scale), highpass H (noise above H Hz only).
#pragma once

#include <string>
#include <vector>

#include "datatree.h"
#include "sourcefile.h"

// The rate the game opens the audio device at: effects written at it load without resampling,
// which took more than half of the game's start-up at 44100 Hz.
constexpr int SOUND_RATE = 44800;
constexpr int CRACKLE_GRAIN = SOUND_RATE / 200;  // samples in a 5 ms grain of crackling noise

class cSoundSynth {
 public:
  explicit cSoundSynth(cDataTree& tree) : out(tree) {}
  int build(const std::string& path);

 private:
  struct Voice {
    std::string wave = "sine";
    double start = 0, duration = 0.1, f0 = 440, f1 = 440, amp = 0.5;
    double attack = 0.004, release = 0.02, decay = 0, vibRate = 0, vibDepth = 0;
    double tremRate = 0, tremDepth = 0, duty = 0.5, cutoff0 = 8000, cutoff1 = 8000, crackle = 0, highPass = 0;
    bool expSweep = false;
  };

  bool readOptions(cSourceFile& file, const std::vector<std::string>& tokens, size_t from, Voice& voice);
  void render(const Voice& voice, std::vector<float>& samples, unsigned seed);
  void finish(const std::string& name, std::vector<float>& samples, float peak);

  cDataTree& out;
};

// Frequency of a note name such as "a4" (440 Hz), "c#5" or "eb3"; 0 for a rest or a bad name.
double noteFrequency(const std::string& name);
// MIDI number of a note name (c4 = 60); -1 for a rest or a bad name.
int noteNumber(const std::string& name);
std::vector<unsigned char> wavBytes(const std::vector<float>& samples, int rate);
