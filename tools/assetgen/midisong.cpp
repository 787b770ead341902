/*
 * Turns a text song into the bytes of a Standard MIDI File. The source is read line by line into
 * chords and tracks, whose notes are placed in ticks within one loop of the song. Once the whole
 * source has been read without errors, each track is unrolled into timed events for enough passes
 * to fill the wanted duration, then sorted and packed into a chunk. Notes are cut to the loop as
 * they are read, so the line giving the bars must come before the tracks, and chords before the
 * styled tracks that use them.
 */
#include "midisong.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "soundsynth.h"

namespace {

constexpr int TICKS_PER_QUARTER = 96;
// Source lengths and positions count in sixteenths: 24 ticks each, 384 to a bar of 4/4.
constexpr int SIXTEENTH = TICKS_PER_QUARTER / 4;
constexpr int BAR = 16 * SIXTEENTH;
// Channels count from 0 here, so this is General MIDI's percussion channel 10.
constexpr int DRUM_CHANNEL = 9;
// Every file plays at least this long before the synthesiser ends it: longer than any level takes.
constexpr double FILE_SECONDS = 300;
constexpr int CRASH = 49;

// Velocity added to a written note by where it falls in the bar (in sixteenths): the downbeat
// leads, the middle of the bar answers, off-beats sit back.
int metricAccent(int sixteenth) {
  int at = sixteenth % 16;
  if (at == 0) return 12;
  if (at == 8) return 6;
  if (at % 4 == 0) return 2;
  return at % 2 == 0 ? -4 : -8;
}

// The stock fill: the second half of a section's last bar, snare into the toms, louder as it falls.
const int STOCK_FILL[8][2] = {{38, 70}, {50, 78}, {50, 84}, {48, 90}, {47, 96}, {45, 102}, {43, 108}, {38, 116}};

// MIDI's variable-length number: seven bits a byte, highest group first, with the top bit set on
// all but the last. The groups come out lowest first, hence the stack: 200 gives 0x48, then 0x81,
// and is written as 81 48. Five bytes hold any 32-bit value.
void putVarLength(std::vector<unsigned char>& b, uint32_t v) {
  unsigned char stack[5];
  int n = 0;
  stack[n++] = v & 0x7F;
  while (v >>= 7) stack[n++] = static_cast<unsigned char>((v & 0x7F) | 0x80);
  while (n) b.push_back(stack[--n]);
}

// MIDI files store numbers with the highest byte first: 96 in two bytes is 00 60.
void putBig(std::vector<unsigned char>& b, uint32_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

// Expands "[ ... ]xN" groups into a flat list of note tokens.
std::vector<std::string> expandRepeats(const std::vector<std::string>& tokens, size_t& i) {
  std::vector<std::string> flat;
  while (i < tokens.size()) {
    const std::string& t = tokens[i++];
    if (t == "[") {
      // The index is shared with the inner call, which returns with it just past the closing
      // token; that is why the count is read from tokens[i - 1]. "[ a [ b ]x2 ]x3" gives a b b
      // three times.
      std::vector<std::string> group = expandRepeats(tokens, i);
      int times = 1;
      // A plain "]" plays the group once, and so does a count below one.
      if (i > 0 && tokens[i - 1].rfind("]x", 0) == 0) times = std::max(1, std::atoi(tokens[i - 1].c_str() + 2));
      for (int k = 0; k < times; ++k) flat.insert(flat.end(), group.begin(), group.end());
    } else if (t.rfind("]", 0) == 0) {
      return flat;
    } else if (t != "|") {
      flat.push_back(t);
    }
  }
  return flat;
}

// Semitones above the root. An unknown quality gives an empty list, which readChords reports as an
// error.
std::vector<int> chordIntervals(const std::string& quality) {
  static const std::map<std::string, std::vector<int>> table = {
      {"", {0, 4, 7}},         {"m", {0, 3, 7}},         {"7", {0, 4, 7, 10}},  {"m7", {0, 3, 7, 10}},
      {"maj7", {0, 4, 7, 11}}, {"dim", {0, 3, 6}},       {"sus4", {0, 5, 7}},   {"5", {0, 7}},
      {"6", {0, 4, 7, 9}},     {"m6", {0, 3, 7, 9}},     {"aug", {0, 4, 8}},    {"add9", {0, 4, 7, 14}}};
  auto found = table.find(quality);
  return found == table.end() ? std::vector<int>() : found->second;
}

}  // namespace

// The length of the loop itself; a pass is the loop followed by the repeat of its first reprise
// bars.
int cMidiSong::totalTicks() const { return bars * BAR; }
int cMidiSong::passTicks() const { return (bars + reprise) * BAR; }

int cMidiSong::build(const std::string& source, const std::string& target) {
  cSourceFile file(source);
  // Everything is reset because one object builds several songs in turn.
  tempo = 120;
  bars = 8;
  reprise = 0;
  gain = 0;
  nextChannel = 0;
  chords.clear();
  tracks.clear();
  std::vector<std::string> tokens;
  while (file.nextTokens(tokens)) {
    const std::string& word = tokens[0];
    if (word == "tempo") tempo = static_cast<int>(numberToken(file, tokens, 1, 120));
    else if (word == "bars") bars = static_cast<int>(numberToken(file, tokens, 1, 8));
    else if (word == "reprise") reprise = std::clamp(static_cast<int>(numberToken(file, tokens, 1, 0)), 0, bars);
    else if (word == "gain") gain = numberToken(file, tokens, 1, 0);
    else if (word == "chords") readChords(file, tokens);
    else if (word == "track") readTrack(file, tokens);
    else if (word == "drums") readDrums(file, tokens);
    else file.complain("unknown line: " + word);
  }
  // A song with errors leaves the target untouched.
  if (file.errors() == 0) out.writeBytes(target, fileBytes());
  return file.errors();
}

void cMidiSong::readChords(cSourceFile& file, const std::vector<std::string>& tokens) {
  for (size_t i = 1; i < tokens.size(); ++i) {
    std::string t = tokens[i];
    // A chord lasts a whole bar unless a length in sixteenths follows: "Am/8" lasts half a bar.
    int length = 16;
    size_t slash = t.find('/');
    if (slash != std::string::npos) {
      length = std::atoi(t.c_str() + slash + 1);
      t = t.substr(0, slash);
    }
    std::string rootName(1, static_cast<char>(std::tolower(t[0])));
    size_t q = 1;
    // "Bbm7" splits into the root "bb" and the quality "m7".
    if (t.size() > 1 && (t[1] == '#' || t[1] == 'b')) rootName += t[q++];
    // The octave serves only to form a full note name; the remainder by 12 below drops it again,
    // and styleTrack supplies the real one.
    int root = noteNumber(rootName + "4");
    std::vector<int> intervals = chordIntervals(t.substr(q));
    if (root < 0 || intervals.empty() || length <= 0) {
      file.complain("not a chord: " + tokens[i]);
      continue;
    }
    chords.push_back({root % 12, intervals, length});
  }
}

// Notes are cut at the end of the loop so that none rings into what follows. With 8 bars (3072
// ticks), a note of 96 at 3048 keeps 24. Callers may add accents freely, as the velocity is
// clamped here.
void cMidiSong::addNote(Track& track, int note, int start, int length, int velocity) {
  int end = std::min(start + length, totalTicks());
  if (start >= totalTicks() || note < 0 || note > 127) return;
  track.notes.push_back({note, start, end - start, std::clamp(velocity, 1, 127)});
}

// Handles two forms. With a style, the line is complete and the notes come from the chords;
// without one, the lines up to "end" hold the notes.
void cMidiSong::readTrack(cSourceFile& file, const std::vector<std::string>& tokens) {
  std::string name = tokens.size() > 1 ? tokens[1] : "track";
  int program = 0, volume = 100, pan = 64, octave = 3;
  std::string style;
  for (size_t i = 2; i < tokens.size(); ++i) {
    if (tokens[i] == "program") program = static_cast<int>(numberToken(file, tokens, ++i));
    else if (tokens[i] == "volume") volume = static_cast<int>(numberToken(file, tokens, ++i));
    else if (tokens[i] == "pan") pan = static_cast<int>(numberToken(file, tokens, ++i));
    else if (tokens[i] == "octave") octave = static_cast<int>(numberToken(file, tokens, ++i));
    else if (tokens[i] == "style" && i + 1 < tokens.size()) style = tokens[++i];
    else file.complain("unknown track option: " + tokens[i]);
  }
  // Melodic tracks take channels in order but must step over the percussion channel, where their
  // notes would sound as drums.
  if (nextChannel == DRUM_CHANNEL) ++nextChannel;
  Track track;
  track.name = name;
  track.channel = nextChannel++;
  track.volume = volume;
  auto control = [&](int number, int value) {
    // The second field orders events on the same tick: the program change (-2) goes out before the
    // controllers (-1), and both before the first note.
    track.setup.push_back({0, -1, {static_cast<unsigned char>(0xB0 | track.channel), static_cast<unsigned char>(number),
                                   static_cast<unsigned char>(std::clamp(value, 0, 127))}});
  };
  track.setup.push_back({0, -2, {static_cast<unsigned char>(0xC0 | track.channel), static_cast<unsigned char>(program & 0x7F)}});
  // Controller 10 is the pan position and 91 the reverb depth.
  control(10, pan);
  control(91, 40);

  if (!style.empty()) {
    if (chords.empty()) file.complain("a styled track needs chords first");
    styleTrack(style, octave, 90, track);
    tracks.push_back(track);
    return;
  }

  std::vector<std::string> words;
  std::vector<std::string> lineTokens;
  bool closed = false;
  while (file.nextTokens(lineTokens)) {
    if (lineTokens[0] == "end") {
      closed = true;
      break;
    }
    // Lines are joined before repeats are expanded, so a group may span several of them.
    words.insert(words.end(), lineTokens.begin(), lineTokens.end());
  }
  if (!closed) file.complain("track without end: " + name);
  size_t at = 0;
  std::vector<std::string> notes = expandRepeats(words, at);

  struct Played { std::vector<int> keys; int start, length, velocity; };
  std::vector<Played> phrase;
  // Length and velocity hold until changed: in "c4/8 d4" both notes last 8 sixteenths.
  int length = 4, velocity = 96, cursor = 0;
  bool written = false;  // velocities written out: no accents of its own
  for (const std::string& t : notes) {
    if (t[0] == 'v' && t.size() > 1 && std::isdigit(static_cast<unsigned char>(t[1]))) {
      velocity = std::clamp(std::atoi(t.c_str() + 1), 1, 127);
      written = true;
      continue;
    }
    std::string pitch = t;
    size_t slash = t.find('/');
    if (slash != std::string::npos) {
      length = std::atoi(t.c_str() + slash + 1);
      pitch = t.substr(0, slash);
      if (length <= 0) {
        file.complain("bad length: " + t);
        length = 4;
      }
    }
    Played p{{}, cursor, length, velocity};
    // A rest keeps its entry without keys, so it still takes up time and counts as a neighbour
    // when accents are set.
    if (pitch != "r") {
      size_t from = 0;
      // Splits a chord such as "c4+e4+g4" into keys that start together.
      while (from <= pitch.size()) {
        size_t plus = pitch.find('+', from);
        std::string one = pitch.substr(from, plus == std::string::npos ? std::string::npos : plus - from);
        int key = noteNumber(one);
        if (key < 0) file.complain("not a note: " + one);
        else p.keys.push_back(key);
        if (plus == std::string::npos) break;
        from = plus + 1;
      }
    }
    phrase.push_back(p);
    cursor += length;
  }
  // A phrase of no length must not go further: the loop that repeats it advances by cursor and
  // would never end.
  if (cursor == 0) {
    file.complain("empty track: " + name);
    return;
  }
  if (!written) {
    auto top = [](const Played& p) { return p.keys.empty() ? -1 : *std::max_element(p.keys.begin(), p.keys.end()); };
    for (size_t i = 0; i < phrase.size(); ++i) {
      Played& p = phrase[i];
      if (p.keys.empty()) continue;
      // Accents follow the position within the phrase and are set once, before it is repeated. A
      // half note on the downbeat at the default 96 becomes 96 + 12 + 4 = 112.
      int accent = metricAccent(p.start) + (p.length >= 8 ? 4 : 0);
      int before = i > 0 ? top(phrase[i - 1]) : -1, after = i + 1 < phrase.size() ? top(phrase[i + 1]) : -1;
      // A note higher than both neighbours gets a little more. A rest or the edge of the phrase
      // gives -1, which rules the peak out.
      if (top(p) > before && top(p) > after && before >= 0 && after >= 0) accent += 5;
      p.velocity += accent;
    }
  }
  // Repeats the phrase until the loop is full. Over 8 bars (128 sixteenths), a phrase of 48 starts
  // at 0, 48 and 96, and addNote cuts the last one at 128.
  for (int offset = 0; offset < bars * 16; offset += cursor)
    for (const Played& p : phrase)
      for (int key : p.keys) addNote(track, key, (offset + p.start) * SIXTEENTH, p.length * SIXTEENTH, p.velocity);
  tracks.push_back(track);
}

void cMidiSong::styleTrack(const std::string& style, int octave, int velocity, Track& track) {
  if (chords.empty()) return;
  // Octave 3 puts C at key 48.
  int base = 12 * (octave + 1);
  int step = 0;  // sixteenths
  size_t index = 0;
  while (step < bars * 16) {
    // The chords start over when the list runs out before the bars do. readChords admits only
    // positive lengths, so step grows each time and the loop ends.
    const Chord& c = chords[index++ % chords.size()];
    int root = base + c.root;
    auto tone = [&](int degree) {  // degree counts chord tones upwards, wrapping by octaves
      int n = static_cast<int>(c.intervals.size());
      return root + c.intervals[degree % n] + 12 * (degree / n);
    };
    // Uses the chord's own third tone, so "dim" gives 6 semitones and "aug" 8; the two-note "5"
    // falls back to 7.
    int fifth = root + (c.intervals.size() > 2 ? c.intervals[2] : 7);
    auto put = [&](int note, int at, int len, int vel) {
      // Keeps a pattern inside its chord: notes starting after the change are dropped and longer
      // ones cut. With a chord of 8, "offbeat" keeps just its hits at 0 and 6.
      if (at < c.length) addNote(track, note, (step + at) * SIXTEENTH, std::min(len, c.length - at) * SIXTEENTH, vel);
    };
    if (style == "root") {
      put(root, 0, c.length, velocity);
    } else if (style == "bass8") {
      // 0 is the root, 1 the fifth, 2 the root an octave up, one for each eighth note.
      const int pattern[8] = {0, 0, 1, 0, 0, 1, 2, 1};
      for (int k = 0; k * 2 < c.length; ++k) {
        int which = pattern[k % 8];
        put(which == 0 ? root : which == 1 ? fifth : root + 12, k * 2, 2, k % 2 ? velocity - 15 : velocity);
      }
    } else if (style == "walk") {
      // Climbs three chord tones and steps back to the second: degrees 0, 1, 2, 1. With the
      // two-note "5", degree 2 becomes the root an octave higher.
      for (int k = 0; k * 4 < c.length; ++k) put(tone(k % 4 == 3 ? 1 : k % 4), k * 4, 4, velocity);
    } else if (style == "offbeat") {
      for (int bar = 0; bar < c.length; bar += 16) {
        put(root, bar + 0, 3, velocity);
        put(root, bar + 6, 2, velocity - 10);
        put(fifth, bar + 8, 3, velocity);
        put(root + 12, bar + 12, 2, velocity - 10);
        put(fifth, bar + 14, 2, velocity - 20);
      }
    } else if (style == "pad") {
      for (size_t k = 0; k < c.intervals.size(); ++k) put(root + c.intervals[k], 0, c.length, velocity - 25);
    } else if (style == "arp") {
      for (int k = 0; k < c.length; ++k) put(tone(k % 4 == 3 ? 1 : k % 4), k, 1, k % 4 ? velocity - 20 : velocity - 5);
    } else if (style == "stab") {
      for (int k = 0; k < c.length; k += 8)
        for (size_t t = 0; t < c.intervals.size(); ++t) put(root + c.intervals[t], k, 2, velocity - 10);
    } else if (style == "skank") {
      // Starts at 4 and moves by 8, which in a full bar means beats two and four.
      for (int k = 4; k < c.length; k += 8)
        for (size_t t = 0; t < c.intervals.size(); ++t) put(root + 12 + c.intervals[t], k, 1, velocity - 15);
    }
    step += c.length;
  }
}

void cMidiSong::readDrums(cSourceFile& file, const std::vector<std::string>& tokens) {
  Track track;
  track.name = "drums";
  track.channel = DRUM_CHANNEL;
  int section = 8;
  for (size_t i = 1; i + 1 < tokens.size(); i += 2) {
    if (tokens[i] == "volume") track.volume = static_cast<int>(numberToken(file, tokens, i + 1));
    else if (tokens[i] == "section") section = std::max(1, static_cast<int>(numberToken(file, tokens, i + 1)));
    else file.complain("unknown drums option: " + tokens[i]);
  }
  struct Line { int note; std::string pattern; };
  std::vector<Line> groove, fill;
  std::vector<std::string> line;
  bool closed = false;
  while (file.nextTokens(line)) {
    if (line[0] == "end") {
      closed = true;
      break;
    }
    // A line may begin with "fill", which moves the note number and pattern one token along.
    bool isFill = line[0] == "fill";
    size_t first = isFill ? 1 : 0;
    int note = static_cast<int>(numberToken(file, line, first));
    std::string pattern;
    // Spaces and bar lines just help the eye; the steps are joined into one string.
    for (size_t i = first + 1; i < line.size(); ++i)
      for (char ch : line[i])
        if (ch != '|') pattern += ch;
    if (pattern.empty()) {
      file.complain("drum line without a pattern");
      continue;
    }
    (isFill ? fill : groove).push_back({note, pattern});
  }
  if (!closed) file.complain("drums without end");
  auto hit = [&](int note, int s, char ch) {
    // 'x' is a loud hit and 'o' a soft one; other characters are silent steps.
    if (ch == 'x') addNote(track, note, s * SIXTEENTH, SIXTEENTH, 110);
    else if (ch == 'o') addNote(track, note, s * SIXTEENTH, SIXTEENTH, 70);
  };
  bool ownCrash = false;
  // A groove that plays the crash itself switches off the automatic one at section starts.
  for (const Line& l : groove) ownCrash |= l.note == CRASH;
  for (int s = 0; s < bars * 16; ++s) {
    int bar = s / 16, at = s % 16;
    // With sections of 8 bars, bar index 7 ends one, as (7 + 1) % 8 is 0. The last bar counts as
    // an end too, so the song's loop closes with a fill whatever its length.
    bool sectionEnd = (bar + 1) % section == 0 || bar + 1 == bars;
    if (sectionEnd && at >= 8) {
      // The groove gives way to a fill that leads into the next section.
      if (fill.empty()) addNote(track, STOCK_FILL[at - 8][0], s * SIXTEENTH, SIXTEENTH, STOCK_FILL[at - 8][1]);
      // Fill patterns count from the middle of the bar, where the fill begins.
      for (const Line& l : fill) hit(l.note, s, l.pattern[(at - 8) % l.pattern.size()]);
      continue;
    }
    // Counts from the start of the song, not of the bar, so a pattern of 32 steps spans two bars.
    for (const Line& l : groove) hit(l.note, s, l.pattern[s % l.pattern.size()]);
    if (!ownCrash && at == 0 && bar % section == 0) addNote(track, CRASH, s * SIXTEENTH, SIXTEENTH, 96);
  }
  tracks.push_back(track);
}

// The events of one track for the whole file: its set-up once, then every pass of its notes
// (the loop, then the reprise of its opening), and all notes and all sound off at the very end.
std::vector<cMidiSong::Event> cMidiSong::trackEvents(const Track& track, int passes) {
  std::vector<Event> events = track.setup;
  unsigned char channel = static_cast<unsigned char>(track.channel);
  // The song's gain moves the volume; what the volume cannot reach goes to the velocities.
  double wanted = track.volume * std::pow(10.0, gain / 40.0);
  int volume = std::clamp(static_cast<int>(std::lround(wanted)), 1, 127);
  double velocityScale = std::max(1.0, wanted / volume);
  events.push_back({0, -1, {static_cast<unsigned char>(0xB0 | channel), 7, static_cast<unsigned char>(volume)}});
  std::vector<Note> pass = track.notes;
  // Reads track.notes while adding to the copy, since growing the vector being walked would
  // invalidate the loop. Notes held past the reprise's last bar are cut there.
  for (const Note& n : track.notes)
    if (n.start < reprise * BAR)
      pass.push_back({n.key, n.start + totalTicks(), std::min(n.length, reprise * BAR - n.start), n.velocity});
  for (int k = 0; k < passes; ++k)
    for (const Note& n : pass) {
      int start = k * passTicks() + n.start;
      // A short gap keeps repeated notes distinct.
      int off = std::max(start + 1, start + n.length - 3);
      int velocity = std::clamp(static_cast<int>(std::lround(n.velocity * velocityScale)), 1, 127);
      // On a shared tick, releases (0) sort ahead of attacks (1), so a note ending where the same
      // key starts again cannot silence it. The closing messages use 2 and 3 to come last.
      events.push_back({start, 1, {static_cast<unsigned char>(0x90 | channel), static_cast<unsigned char>(n.key),
                                   static_cast<unsigned char>(velocity)}});
      events.push_back({off, 0, {static_cast<unsigned char>(0x80 | channel), static_cast<unsigned char>(n.key), 0}});
    }
  int end = passes * passTicks();
  events.push_back({end, 2, {static_cast<unsigned char>(0xB0 | channel), 123, 0}});
  events.push_back({end, 3, {static_cast<unsigned char>(0xB0 | channel), 120, 0}});
  return events;
}

std::vector<unsigned char> cMidiSong::trackChunk(std::vector<Event> events, const std::string& name, int end) {
  // Times are stored as the distance from the previous event, so the ticks must never go
  // backwards. Events at 0, 21 and 24 are written as 0, 21 and 3.
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
    return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
  });
  std::vector<unsigned char> body;
  // A track name event at time zero: FF 03, the length, then the text.
  putVarLength(body, 0);
  body.push_back(0xFF);
  body.push_back(0x03);
  putVarLength(body, static_cast<uint32_t>(name.size()));
  body.insert(body.end(), name.begin(), name.end());
  int last = 0;
  for (const Event& e : events) {
    putVarLength(body, static_cast<uint32_t>(e.tick - last));
    last = e.tick;
    body.insert(body.end(), e.bytes.begin(), e.bytes.end());
  }
  // Every track ends exactly at the file's end so that the passes stay in time.
  putVarLength(body, static_cast<uint32_t>(end - last));
  body.insert(body.end(), {0xFF, 0x2F, 0x00});
  std::vector<unsigned char> chunk = {'M', 'T', 'r', 'k'};
  // The chunk header needs the body's size, so the body is built first.
  putBig(chunk, static_cast<uint32_t>(body.size()), 4);
  chunk.insert(chunk.end(), body.begin(), body.end());
  return chunk;
}

std::vector<unsigned char> cMidiSong::fileBytes() {
  // Microseconds per quarter note: tempo 120 gives 500000. The floor of 20 avoids a division by
  // zero and keeps the value, at most 3000000, within the three bytes the tempo event has.
  uint32_t microseconds = 60000000u / static_cast<uint32_t>(std::max(tempo, 20));
  double passSeconds = passTicks() * (microseconds / 1e6) / TICKS_PER_QUARTER;
  // Rounds up to whole passes: 8 bars at tempo 120 last 16 seconds, so 300 / 16 = 18.75 becomes
  // 19.
  int passes = std::max(1, static_cast<int>(std::ceil(FILE_SECONDS / passSeconds)));
  int end = passes * passTicks();
  std::vector<Event> meta;
  // The time signature 4/4; the denominator is stored as a power of two.
  meta.push_back({0, 0, {0xFF, 0x58, 0x04, 0x04, 0x02, 0x18, 0x08}});
  meta.push_back({0, 1, {0xFF, 0x51, 0x03, static_cast<unsigned char>(microseconds >> 16),
                         static_cast<unsigned char>(microseconds >> 8), static_cast<unsigned char>(microseconds)}});
  // Places a "pass" marker at the start of each pass.
  for (int k = 0; k < passes; ++k) meta.push_back({k * passTicks(), 2, {0xFF, 0x06, 0x04, 'p', 'a', 's', 's'}});
  std::vector<unsigned char> bytes = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
  // The extra track carries the tempo, time signature and markers, and comes first as format 1
  // expects.
  putBig(bytes, static_cast<uint32_t>(tracks.size() + 1), 2);
  putBig(bytes, TICKS_PER_QUARTER, 2);
  std::vector<unsigned char> tempoTrack = trackChunk(meta, "tempo", end);
  bytes.insert(bytes.end(), tempoTrack.begin(), tempoTrack.end());
  for (const Track& t : tracks) {
    std::vector<unsigned char> chunk = trackChunk(trackEvents(t, passes), t.name, end);
    bytes.insert(bytes.end(), chunk.begin(), chunk.end());
  }
  return bytes;
}
