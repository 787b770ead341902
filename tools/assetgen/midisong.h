// Tunes from note lists (assets/music/*.song), written as standard MIDI files.
//
//   tempo BPM
//   bars N                    length of the loop in 4/4 bars; every track repeats its phrase to fill it
//   chords CHORD...           harmony, one chord per bar unless written CHORD/SIXTEENTHS (Am, F, G7, Cmaj7, Dm7, Bdim, Esus4, A5)
//   track NAME program P [volume V] [pan P] [octave O] [style S]
//                             a melodic track; without a style its notes follow on the next lines
//                             up to "end"; with a style it plays the chords: root, bass8, walk,
//                             offbeat, pad, arp, stab, skank
//   drums [volume V]          the drum track (channel 10); lines "NOTE PATTERN" up to "end",
//                             the pattern one character per sixteenth: x loud, o soft, . nothing
// Notes: NAME[/SIXTEENTHS] with NAME a note (c5, f#4), a chord of notes joined by + (c4+e4+g4) or r
// for a rest; the length carries to the following notes. "vNN" sets the velocity.
// [ ... ]xN repeats a group.
#pragma once

#include <string>
#include <vector>

#include "datatree.h"
#include "sourcefile.h"

class cMidiSong {
 public:
  explicit cMidiSong(cDataTree& tree) : out(tree) {}
  // Reads one song and writes it to data/<target>; returns the number of errors.
  int build(const std::string& source, const std::string& target);

 private:
  struct Event {
    int tick;
    int order;  // note-offs before note-ons at the same tick
    std::vector<unsigned char> bytes;
  };
  struct Chord {
    int root;
    std::vector<int> intervals;
    int length;
  };

  void readChords(cSourceFile& file, const std::vector<std::string>& tokens);
  void readTrack(cSourceFile& file, const std::vector<std::string>& tokens);
  void readDrums(cSourceFile& file, const std::vector<std::string>& tokens);
  void styleTrack(const std::string& style, int octave, int channel, int velocity, std::vector<Event>& events);
  void addNote(std::vector<Event>& events, int channel, int note, int start, int length, int velocity);
  std::vector<unsigned char> trackChunk(std::vector<Event> events, const std::string& name);
  std::vector<unsigned char> fileBytes();

  cDataTree& out;
  int tempo = 120;
  int bars = 8;
  int nextChannel = 0;
  std::vector<Chord> chords;
  std::vector<std::vector<unsigned char>> tracks;
  int totalTicks() const;
};
