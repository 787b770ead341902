// Tunes from note lists (assets/music/*.song), written as standard MIDI files.
//
//   tempo BPM
//   bars N                    length of the loop in 4/4 bars; every track repeats its phrase to fill it
//   reprise N                 after the loop's bars, every track plays its first N bars again, so
//                             that the tune comes back to its opening before it starts over
//   gain DB                   louder or softer as a whole: scales every track's volume (and, past
//                             the volume's top, its velocities), to bring tunes to one loudness
//   chords CHORD...           harmony, one chord per bar unless written CHORD/SIXTEENTHS (Am, F, G7, Cmaj7, Dm7, Bdim, Esus4, A5)
//   track NAME program P [volume V] [pan P] [octave O] [style S]
//                             a melodic track; without a style its notes follow on the next lines
//                             up to "end"; with a style it plays the chords: root, bass8, walk,
//                             offbeat, pad, arp, stab, skank
//   drums [volume V] [section N]  the drum track (channel 10); lines "NOTE PATTERN" up to "end",
//                             the pattern one character per sixteenth: x loud, o soft, . nothing.
//                             The last bar of every section (8 bars unless given) and of the loop
//                             ends in a fill, and a crash opens every section; lines
//                             "fill NOTE PATTERN" replace the stock fill's second half.
// Notes: NAME[/SIXTEENTHS] with NAME a note (c5, f#4), a chord of notes joined by + (c4+e4+g4) or r
// for a rest; the length carries to the following notes. "vNN" sets the velocity; a track
// without any is accented by itself: strong on the bar's downbeat, lighter off the beat, its
// long notes and the tops of its lines leaning out.
// [ ... ]xN repeats a group.
//
// The file holds as many passes of the loop as last five minutes (each marked "pass"), and every
// channel is silenced on its last tick: the synthesiser lets the tune fall silent only where the
// game starts it over, once in five minutes.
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
  struct Note {
    int key, start, length, velocity;  // ticks
  };
  struct Track {
    std::string name;
    int channel = 0, volume = 100;
    std::vector<Event> setup;  // program and controllers at the start
    std::vector<Note> notes;   // one pass
  };
  struct Chord {
    int root;
    std::vector<int> intervals;
    int length;
  };

  void readChords(cSourceFile& file, const std::vector<std::string>& tokens);
  void readTrack(cSourceFile& file, const std::vector<std::string>& tokens);
  void readDrums(cSourceFile& file, const std::vector<std::string>& tokens);
  void styleTrack(const std::string& style, int octave, int velocity, Track& track);
  void addNote(Track& track, int note, int start, int length, int velocity);
  std::vector<unsigned char> trackChunk(std::vector<Event> events, const std::string& name, int end);
  std::vector<Event> trackEvents(const Track& track, int passes);
  std::vector<unsigned char> fileBytes();

  cDataTree& out;
  int tempo = 120;
  int bars = 8;
  int reprise = 0;
  double gain = 0;
  int nextChannel = 0;
  std::vector<Chord> chords;
  std::vector<Track> tracks;
  int totalTicks() const;  // the written bars
  int passTicks() const;   // the written bars and the reprise
};
