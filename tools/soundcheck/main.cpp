// soundcheck: renders the game's tunes and effects through SDL_mixer exactly as the game plays
// them (the same device format, the same MIDI synthesiser and SoundFont) and measures them.
//
//   soundcheck GAME_DIR [--full] [--levels DIR] [--bed TUNE] [limits...]
//
// Without --full only the first pass of every tune is rendered (the cheap check); with it the
// whole file, to see the silence where the game restarts it. With limits it exits non-zero when
// a figure breaks one; see usage() for them.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "loudness.h"
#include "midifile.h"

namespace fs = std::filesystem;

namespace {

// The game's device: 44800 Hz, 16 bits, stereo, 4096-sample buffer.
constexpr int RATE = 44800;
constexpr double SILENT_DB = -50;       // quieter than this a player hears nothing over the room
constexpr double WINDOW = 0.05;         // seconds per step of the silence scan
constexpr double EFFECT_STRETCH = 0.4;  // an effect's loudness: its loudest 400 ms (or all of it)

// The defaults are wide enough that a limit not given cannot fail. `any` is set by every option
// that takes a number and switches the checks on as a whole, including those without a limit of
// their own: the silenced ending and the clipping.
struct Limits {
  bool any = false;
  double target = 0, tolerance = 1e9, pairs = 1e9, monoLoss = 1e9, fileSeconds = 0, gap = 1e9;
  int bossBars = 0;
  double frequentOver = -1e9, otherOver = 1e9, bandShare = 0, stompLikeness = 1e9;
  std::set<std::string> frequent;
};

// Shared between the mixer's callbacks, which run on the audio thread, and record(). Outside the
// callbacks, samples and limit are touched only with the device locked.
struct Capture {
  Stereo samples;
  size_t limit = 0;         // samples wanted
  long musicEnd = -1;       // frame at which the player reported the tune over
} capture;

// Receives the finished mix of music and channels. `length` is in bytes, so half of it is the
// number of 16-bit samples. While no recording runs the limit is 0 and the sound is dropped.
// Dividing by 32768 maps -32768 to exactly -1.0, while the highest value, 32767, stays just under
// 1.
void postMix(void*, Uint8* stream, int length) {
  if (capture.samples.size() >= capture.limit) return;
  const Sint16* s = reinterpret_cast<const Sint16*>(stream);
  for (int i = 0; i < length / 2 && capture.samples.size() < capture.limit; ++i) capture.samples.push_back(s[i] / 32768.0f);
}

// Keeps the first report only. Two samples make a frame, so half the samples captured so far is
// the position.
void musicOver() {
  if (capture.musicEnd < 0) capture.musicEnd = static_cast<long>(capture.samples.size() / 2);
}

// Starts the sound with `start` and runs the device until `seconds` of it are captured or `done`
// says so. The device is locked while the capture is set up and the sound started, so that not
// a sample of its start escapes.
template <typename Start, typename Done>
Stereo record(double seconds, Start start, Done done) {
  SDL_LockAudio();
  capture.samples.clear();
  capture.samples.reserve(static_cast<size_t>(seconds * RATE * 2));
  // Cut to whole frames before doubling, so that the limit is even and a capture never ends
  // between left and right.
  capture.limit = static_cast<size_t>(seconds * RATE) * 2;
  // Reset before the start, or the end of the tune before would finish this recording at once.
  capture.musicEnd = -1;
  start();
  SDL_UnlockAudio();
  // Polls until the capture is full or `done` agrees. `done` runs under the lock because it may
  // read what the callbacks write. A `done` that never agrees is fine, since the running device
  // fills the capture up to its limit.
  for (;;) {
    SDL_Delay(2);
    SDL_LockAudio();
    bool over = capture.samples.size() >= capture.limit || done();
    SDL_UnlockAudio();
    if (over) break;
  }
  SDL_LockAudio();
  Stereo out = std::move(capture.samples);
  capture.samples = {};
  // With the limit back at 0, postMix ignores whatever the device still plays after the samples
  // are taken.
  capture.limit = 0;
  SDL_UnlockAudio();
  return out;
}

// Seconds, in multiples of WINDOW. A sound that is quiet throughout has its whole length as both
// lead and tail, and nothing inside.
struct Silence {
  double lead = 0, longestInside = 0, tail = 0;
};

Silence silenceOf(const Stereo& audio) {
  // 0.05 s at 44800 Hz is 2240 frames, or 4480 samples of both channels.
  const size_t step = static_cast<size_t>(WINDOW * RATE) * 2;
  // -50 dB as an amplitude is about 0.0032, to be compared with each window's root mean square.
  const double floor = std::pow(10.0, SILENT_DB / 20.0);
  std::vector<bool> quiet;
  for (size_t at = 0; at < audio.size(); at += step) {
    double sum = 0;
    size_t end = std::min(audio.size(), at + step);
    for (size_t i = at; i < end; ++i) sum += audio[i] * audio[i];
    // Divided by the window's real length, so a short last window is judged like the others.
    quiet.push_back(std::sqrt(sum / (end - at)) < floor);
  }
  Silence s;
  size_t first = 0, last = quiet.size();
  while (first < quiet.size() && quiet[first]) ++first;
  while (last > 0 && quiet[last - 1]) --last;
  s.lead = first * WINDOW;
  s.tail = (quiet.size() - last) * WINDOW;
  int run = 0;
  // Looks only between the first and last audible windows. In an all-quiet sound `first` is the
  // window count and `last` is 0; the maximum then makes the loop empty.
  for (size_t i = first; i < std::max(first, last); ++i) {
    run = quiet[i] ? run + 1 : 0;
    s.longestInside = std::max(s.longestInside, run * WINDOW);
  }
  return s;
}

struct TuneFigures {
  std::string name;
  MidiFile midi;
  double passSeconds = 0, renderedSeconds = 0, loudness = 0, peak = 0, monoLoss = 0;
  Silence silence;
  double loopGap = -1;  // only when the whole file was played
};

// Reads the file twice: readMidiFile for its length and passes, SDL_mixer to play and capture it.
// A file that either cannot read ends the program with status 2, because the figures would be
// incomplete.
TuneFigures measureTune(const fs::path& path, bool full) {
  TuneFigures t;
  t.name = path.filename().string();
  std::string error;
  if (!readMidiFile(path.string(), t.midi, error)) {
    std::fprintf(stderr, "%s: %s\n", t.name.c_str(), error.c_str());
    std::exit(2);
  }
  t.passSeconds = t.midi.seconds(t.midi.passTicks());
  Mix_Music* music = Mix_LoadMUS(path.string().c_str());
  if (!music) {
    std::fprintf(stderr, "%s: %s\n", t.name.c_str(), Mix_GetError());
    std::exit(2);
  }
  // The extra 60 s leave room for notes that ring on after the last tick. The recording normally
  // stops sooner, when musicOver reports the end. Without `full` it stops after one pass.
  double want = full ? t.midi.seconds(t.midi.totalTicks) + 60 : t.passSeconds;
  Stereo audio = record(want, [&] { Mix_PlayMusic(music, 1); }, [] { return capture.musicEnd >= 0; });
  // Must be read before Mix_HaltMusic, which calls the finished hook itself and would set an end
  // for a tune that was merely cut off.
  long end = capture.musicEnd;
  Mix_HaltMusic();
  Mix_FreeMusic(music);
  if (full && end >= 0) {
    // The player's end, rounded to the device's buffer; the sound after the file's last tick
    // up to there is what a player hears before the tune starts again.
    audio.resize(std::min(audio.size(), static_cast<size_t>(end) * 2));
    // Tail and lead are added because a restart plays them back to back: 0.30 s of quiet at the
    // end and 0.10 s at the start are heard as a gap of 0.40 s.
    Silence whole = silenceOf(audio);
    t.loopGap = whole.tail + whole.lead;
  }
  t.renderedSeconds = audio.size() / 2.0 / RATE;
  t.silence = silenceOf(audio);
  t.loudness = integratedLoudness(audio, RATE);
  t.peak = peakDb(audio);
  // 0 when both channels are alike, about 3 dB when the sound sits in one channel only, and much
  // more when the channels cancel each other.
  t.monoLoss = t.loudness - integratedLoudness(foldedToMono(audio), RATE);
  return t;
}

// `over` is the effect's loudness minus that of the bed, so a negative value means quieter than
// the music.
struct EffectFigures {
  std::string name;
  double seconds = 0, loudness = 0, over = 0, peak = 0;
  std::vector<double> bands;  // share of energy below 250 Hz, 250-1000, 1000-4000, above 4000
};

const std::vector<double> BAND_EDGES = {20, 250, 1000, 4000, 20000};

Stereo playEffect(const fs::path& path) {
  Mix_Chunk* chunk = Mix_LoadWAV(path.string().c_str());
  if (!chunk) {
    std::fprintf(stderr, "%s: %s\n", path.string().c_str(), Mix_GetError());
    std::exit(2);
  }
  // The chunk holds the sound already in the device's format: that many samples, no more.
  Stereo audio = record(chunk->alen / 4.0 / RATE, [&] { Mix_PlayChannel(0, chunk, 0); }, [] { return false; });
  audio.resize(std::min(audio.size(), static_cast<size_t>(chunk->alen / 2)));
  Mix_HaltChannel(0);
  Mix_FreeChunk(chunk);
  return audio;
}

// Similarity of two sounds' spectra in sixth-octave bands from 60 Hz to 16 kHz: 1 for the
// same colour, 0 for sounds that share no band.
double spectralLikeness(const Stereo& a, const Stereo& b) {
  std::vector<double> edges;
  // Six steps double the frequency. The last edge below 16000 is 60 * 2^8 = 15360 Hz, which makes
  // 49 edges and 48 bands.
  for (double f = 60; f < 16000; f *= std::pow(2.0, 1 / 6.0)) edges.push_back(f);
  std::vector<double> x = bandEnergies(a, RATE, edges), y = bandEnergies(b, RATE, edges);
  double xy = 0, xx = 0, yy = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    // Compares amplitudes, the roots of the energies, as the cosine between two vectors. Making
    // one sound louder scales numerator and denominator alike, so only the spectrum's shape
    // counts. A sound with no energy in the bands gives 0.
    double p = std::sqrt(x[i]), q = std::sqrt(y[i]);
    xy += p * q, xx += p * p, yy += q * q;
  }
  return xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0;
}

// MUSIC lines of a level folder's rooms: the main level first.
std::map<std::string, std::vector<std::string>> levelMusic(const fs::path& levels) {
  std::map<std::string, std::vector<std::string>> out;
  for (const fs::directory_entry& folder : fs::directory_iterator(levels)) {
    if (!folder.is_directory()) continue;
    std::vector<fs::path> rooms;
    for (const fs::directory_entry& room : fs::directory_iterator(folder.path()))
      if (room.path().extension() == ".lvl") rooms.push_back(room.path());
    // false sorts before true, so "main" comes first; the other rooms follow by path. main()
    // relies on this order, taking the first entry as the reference and as the sign of a boss
    // level.
    std::sort(rooms.begin(), rooms.end(), [](const fs::path& a, const fs::path& b) {
      return (a.stem() != "main") < (b.stem() != "main") || ((a.stem() != "main") == (b.stem() != "main") && a < b);
    });
    for (const fs::path& room : rooms) {
      std::ifstream in(room);
      std::string line, word, tune;
      bool boss = false;
      // The last MUSIC line that names a tune wins, and the boss mark may come from any line of
      // the room.
      while (std::getline(in, line)) {
        std::istringstream words(line);
        words >> word;
        if (word == "MUSIC") words >> tune;
        if (line.find("GRAXOR") != std::string::npos) boss = true;
      }
      // A leading "*" marks a boss room and is stripped again in main(). Rooms without a tune add
      // nothing, so a folder appears in the map only with at least one entry.
      if (!tune.empty()) out[folder.path().filename().string()].push_back((boss ? "*" : "") + tune);
    }
  }
  return out;
}

void usage() {
  std::fprintf(stderr,
               "usage: soundcheck GAME_DIR [--full] [--only TUNE] [--levels DIR] [--bed TUNE]\n"
               "  limits: --target LUFS --tolerance LU --pairs DB --mono-loss DB --file-seconds S\n"
               "          --gap S --boss-bars N --frequent NAME,... --frequent-over DB\n"
               "          --other-over DB --band-share FRACTION --stomp-likeness R\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage(), 2;
  fs::path game = argv[1];
  bool full = false;
  fs::path levels;
  std::string bedName = "overland.mid";
  std::string only;  // measure this one tune
  Limits lim;
  for (int i = 2; i < argc; ++i) {
    std::string o = argv[i];
    // Takes the argument after the option and moves `i` past it, so the loop does not read the
    // value as an option. Text that is no number becomes 0 through atof.
    auto number = [&] {
      if (i + 1 >= argc) usage(), std::exit(2);
      lim.any = true;
      return std::atof(argv[++i]);
    };
    // An option that needs a value matches only if another argument follows; otherwise it falls
    // through to the usage message.
    if (o == "--full") full = true;
    else if (o == "--levels" && i + 1 < argc) levels = argv[++i];
    else if (o == "--bed" && i + 1 < argc) bedName = argv[++i];
    else if (o == "--only" && i + 1 < argc) only = argv[++i];
    else if (o == "--target") lim.target = number();
    else if (o == "--tolerance") lim.tolerance = number();
    else if (o == "--pairs") lim.pairs = number();
    else if (o == "--mono-loss") lim.monoLoss = number();
    else if (o == "--file-seconds") lim.fileSeconds = number();
    else if (o == "--gap") lim.gap = number();
    else if (o == "--boss-bars") lim.bossBars = static_cast<int>(number());
    else if (o == "--frequent-over") lim.frequentOver = number();
    else if (o == "--other-over") lim.otherOver = number();
    else if (o == "--band-share") lim.bandShare = number();
    else if (o == "--stomp-likeness") lim.stompLikeness = number();
    else if (o == "--frequent" && i + 1 < argc) {
      // The names are compared with the effects' file names without extension, for example
      // "jump,coin".
      std::stringstream names(argv[++i]);
      for (std::string n; std::getline(names, n, ',');) lim.frequent.insert(n);
    } else return usage(), 2;
  }

  // A file device that runs as fast as the synthesiser: the same mixer, no waiting for a clock.
  setenv("SDL_AUDIODRIVER", "disk", 1);
  // These must be set before SDL_Init, which chooses the driver from the environment. The device's
  // own output is thrown away; the samples are taken in postMix.
  setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
  setenv("SDL_DISKAUDIODELAY", "0", 1);
  if (SDL_Init(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(RATE, AUDIO_S16LSB, 2, 4096) != 0) {
    std::fprintf(stderr, "no audio device: %s\n", SDL_GetError());
    return 2;
  }
  Mix_AllocateChannels(8);
  Mix_SetPostMix(postMix, nullptr);
  Mix_HookMusicFinished(musicOver);

  // Failures are collected rather than ending the run, so that one run reports them all. Status 1
  // means a broken limit, 2 that the check could not be carried out.
  std::vector<std::string> failures;
  auto fail = [&](const std::string& what) { failures.push_back(what); };
  // One buffer for all messages: fail() copies the text into a string before the next message
  // overwrites it.
  char text[512];

  std::vector<fs::path> tunes;
  for (const fs::directory_entry& e : fs::directory_iterator(game / "data/sfx/music"))
    if (e.path().extension() == ".mid") tunes.push_back(e.path());
  // Directory iteration has no fixed order, so sorting keeps the listing the same from run to run.
  std::sort(tunes.begin(), tunes.end());
  tunes.push_back(game / "data/sfx/star.mid");
  if (!only.empty())
    tunes.erase(std::remove_if(tunes.begin(), tunes.end(), [&](const fs::path& p) { return p.filename() != only; }), tunes.end());

  std::printf("%-16s %6s %5s %6s %6s %6s %6s %6s %7s %7s %6s %6s\n", "tune", "pass_s", "bars", "passes", "file_s",
              "play_s", "lead_s", "gap_in", "loop_s", "LUFS", "peak", "mono");
  // Kept by file name for the level comparison and the bed further down.
  std::map<std::string, double> loudness;
  for (const fs::path& path : tunes) {
    TuneFigures t = measureTune(path, full);
    loudness[t.name] = t.loudness;
    double fileSeconds = t.midi.seconds(t.midi.totalTicks);
    char loop[16] = "-";
    if (t.loopGap >= 0) std::snprintf(loop, sizeof loop, "%.2f", t.loopGap);
    std::printf("%-16s %6.1f %5.0f %6d %6.1f %6.1f %6.2f %6.2f %7s %7.1f %6.1f %6.1f\n", t.name.c_str(), t.passSeconds,
                t.midi.bars(t.midi.passTicks()), t.midi.passes(), fileSeconds, t.renderedSeconds, t.silence.lead,
                t.silence.longestInside, loop, t.loudness, t.peak, t.monoLoss);
    if (!lim.any) continue;
    // `format` must take the tune's name as %s first and then one double. The arguments are
    // evaluated whether or not the check passes.
    auto check = [&](bool ok, const char* format, double value) {
      if (!ok) std::snprintf(text, sizeof text, format, t.name.c_str(), value), fail(text);
    };
    check(std::fabs(t.loudness - lim.target) <= lim.tolerance, "%s: loudness %.1f LUFS off the target", t.loudness);
    check(t.monoLoss <= lim.monoLoss, "%s: loses %.1f dB in mono", t.monoLoss);
    check(fileSeconds >= lim.fileSeconds, "%s: the file lasts only %.0f s", fileSeconds);
    // Within the file the end of one pass runs into the start of the next.
    double gap = std::max(t.silence.longestInside, t.silence.lead + t.silence.tail);
    check(gap <= lim.gap, "%s: %.2f s of silence in a pass", gap);
    if (t.loopGap >= 0) check(t.loopGap <= lim.gap, "%s: %.2f s of silence at the loop", t.loopGap);
    check(t.midi.endsSilenced(), "%s: does not end with every channel's notes and sound off (%.0f)", 0);
    // rfind with position 0 matches only at the start of the name, so this tests for a prefix.
    if (t.name.rfind("graxor", 0) == 0)
      check(t.midi.bars(t.midi.passTicks()) >= lim.bossBars, "%s: a boss pass of only %.0f bars", t.midi.bars(t.midi.passTicks()));
  }

  if (!levels.empty()) {
    std::vector<std::string> bosses;
    for (const auto& [name, value] : loudness)
      if (name.rfind("graxor", 0) == 0) bosses.push_back(name);
    std::printf("\n%-8s %-40s %s\n", "level", "rooms (boss level *)", "largest step dB");
    for (const auto& [level, rooms] : levelMusic(levels)) {
      std::vector<std::string> heard;
      for (const std::string& r : rooms) heard.push_back(r[0] == '*' ? r.substr(1) : r);
      // In a boss level every measured tune whose name starts with "graxor" counts as heard too,
      // wherever the rooms' own lines point.
      if (!rooms.empty() && rooms[0][0] == '*') heard.insert(heard.end(), bosses.begin(), bosses.end());
      double step = 0;
      std::string list;
      for (const std::string& h : heard) {
        if (!loudness.count(h)) {
          fail(level + ": plays a missing tune " + h);
          continue;
        }
        list += h + " ";
        // Steps are taken from the level's first tune, not between neighbours: -18, -16 and -20
        // LUFS give 2.0.
        step = std::max(step, std::fabs(loudness[h] - loudness[heard[0]]));
      }
      std::printf("%-8s %-40s %.1f\n", level.c_str(), list.c_str(), step);
      if (lim.any && step > lim.pairs)
        std::snprintf(text, sizeof text, "level %s: loudness jumps %.1f dB between its tunes", level.c_str(), step), fail(text);
    }
  }

  // The reference bed: a level tune's first pass.
  Mix_Music* bed = Mix_LoadMUS((game / "data/sfx/music" / bedName).string().c_str());
  if (!bed) return std::fprintf(stderr, "no bed %s\n", bedName.c_str()), 2;
  // Uses the loudness measured above. If the bed was not among the measured tunes, as with --only
  // for another one, -18 LUFS takes its place.
  double bedLoudness = loudness.count(bedName) ? loudness[bedName] : -18;
  std::printf("\neffects over the bed %s at %.1f LUFS (band shares of energy)\n", bedName.c_str(), bedLoudness);
  std::printf("%-16s %5s %7s %6s %6s %6s %6s %6s %6s\n", "effect", "sec", "LUFS", "over", "peak", "<250", "<1k",
              "1k-4k", ">4k");
  std::vector<fs::path> effects;
  for (const fs::directory_entry& e : fs::directory_iterator(game / "data/sfx"))
    if (e.path().extension() == ".wav") effects.push_back(e.path());
  std::sort(effects.begin(), effects.end());
  std::map<std::string, Stereo> rendered;
  for (const fs::path& path : effects) {
    EffectFigures e;
    e.name = path.stem().string();
    Stereo audio = playEffect(path);
    // A copy is kept by name for the comparison of the two stomps after the loop.
    rendered[e.name] = audio;
    e.seconds = audio.size() / 2.0 / RATE;
    e.loudness = loudestStretch(audio, RATE, EFFECT_STRETCH);
    e.over = e.loudness - bedLoudness;
    e.peak = peakDb(audio);
    std::vector<double> energy = bandEnergies(audio, RATE, BAND_EDGES);
    double total = 0;
    for (double v : energy) total += v;
    // Shares of the energy between 20 Hz and 20 kHz, not of the whole spectrum. Silence gives 0 in
    // every band instead of a division by zero.
    for (double v : energy) e.bands.push_back(total > 0 ? v / total : 0);
    bool frequent = lim.frequent.count(e.name) > 0;
    std::printf("%-16s %5.2f %7.1f %6.1f %6.1f %6.2f %6.2f %6.2f %6.2f %s\n", e.name.c_str(), e.seconds, e.loudness,
                e.over, e.peak, e.bands[0], e.bands[1], e.bands[2], e.bands[3], frequent ? "frequent" : "");
    if (!lim.any) continue;
    // Frequent effects have a floor, so they stand out from the music, and the others a ceiling.
    // An effect is held to one of the two, never both.
    if (frequent && e.over < lim.frequentOver)
      std::snprintf(text, sizeof text, "%s: only %.1f dB over the music", e.name.c_str(), e.over), fail(text);
    if (!frequent && e.over > lim.otherOver)
      std::snprintf(text, sizeof text, "%s: %.1f dB over the music", e.name.c_str(), e.over), fail(text);
    if (frequent && e.bands[2] < lim.bandShare)
      std::snprintf(text, sizeof text, "%s: only %.2f of its energy in 1-4 kHz", e.name.c_str(), e.bands[2]), fail(text);
  }

  // An effect that was not found yields an empty sound here, and so a likeness of 0.
  double likeness = spectralLikeness(rendered["stomp"], rendered["stomp_1"]);
  std::printf("stomp against stomp_1: spectral likeness %.2f\n", likeness);
  if (lim.any && likeness > lim.stompLikeness)
    std::snprintf(text, sizeof text, "the two stomps sound alike (%.2f)", likeness), fail(text);

  // Jump, extra life and coin at once on their own channels, over the bed.
  Mix_Chunk* jump = Mix_LoadWAV((game / "data/sfx/jump.wav").string().c_str());
  Mix_Chunk* life = Mix_LoadWAV((game / "data/sfx/1-up.wav").string().c_str());
  Mix_Chunk* coin = Mix_LoadWAV((game / "data/sfx/coin.wav").string().c_str());
  long clipped = 0;
  double mixPeak = -200;
  // The first round plays the effects alone, the second over the bed, which shows how much of the
  // peak the music adds.
  for (int withBed = 0; withBed < 2; ++withBed) {
    Stereo mix = record(
        1.5,
        [&] {
          // record() holds the device lock around these calls, so all the sounds start in the same
          // buffer and their attacks coincide as closely as they can. Separate channels let them
          // add up rather than replace each other.
          if (withBed) Mix_PlayMusic(bed, 1);
          Mix_PlayChannel(0, jump, 0);
          Mix_PlayChannel(1, life, 0);
          Mix_PlayChannel(2, coin, 0);
        },
        [] { return false; });
    // -1 halts every channel. Without this the rest of a long effect would run into the next
    // round.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    long count = 0;
    // The mixer holds sums at the 16-bit limits, so clipped samples sit at 32767 or -32768. The
    // count takes in any sample that reaches 32767 in either direction, each channel on its own.
    for (float s : mix) count += std::fabs(s) >= 32767 / 32768.0f;
    std::printf("jump + 1-up + coin%s: peak %.1f dBFS, %ld samples at full scale\n", withBed ? " over the bed" : "",
                peakDb(mix), count);
    clipped += count;
    mixPeak = std::max(mixPeak, peakDb(mix));
  }
  if (lim.any && clipped > 0)
    std::snprintf(text, sizeof text, "jump, 1-up and coin together clip %ld samples", clipped), fail(text);
  // Freed only after both rounds have halted playback, and before the mixer closes.
  Mix_FreeChunk(jump);
  Mix_FreeChunk(life);
  Mix_FreeChunk(coin);
  Mix_FreeMusic(bed);
  Mix_CloseAudio();
  SDL_Quit();

  for (const std::string& f : failures) std::printf("FAIL %s\n", f.c_str());
  return failures.empty() ? 0 : 1;
}
