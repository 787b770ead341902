/*
 * Walks a MIDI file held in memory, chunk by chunk and event by event, and keeps only tempo,
 * length, pass markers and channel use. `at` is the one read position, moved on by both number
 * readers and by the event loop. The ending is judged after all tracks, when the last tick is
 * known. Pass in a fresh MidiFile, since markers are appended and totalTicks only grows.
 */
#include "midifile.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

bool readMidiFile(const std::string& path, MidiFile& midi, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t at = 0;
  auto big = [&](int bytes) {
    long v = 0;
    for (int i = 0; i < bytes && at < b.size(); ++i) v = v << 8 | b[at++];
    return v;
  };
  // Seven bits per byte, the high bit meaning that more follow: 0x81 0x48 is 1 * 128 + 72 = 200.
  auto varLength = [&] {
    long v = 0;
    while (at < b.size()) {
      unsigned char c = b[at++];
      v = v << 7 | (c & 0x7F);
      if (!(c & 0x80)) break;
    }
    return v;
  };
  if (b.size() < 14 || std::string(b.begin(), b.begin() + 4) != "MThd") return error = "not a MIDI file", false;
  // Skips the tag, the header length and the format, 4 + 4 + 2 bytes.
  at = 10;
  long tracks = big(2);
  midi.division = static_cast<int>(big(2));
  if (midi.division <= 0) return error = "no ticks per quarter", false;
  std::set<int> used;
  std::map<int, long> lastTick;
  std::vector<std::pair<long, std::pair<int, int>>> controls;  // tick, channel, controller
  for (long t = 0; t < tracks; ++t) {
    if (at + 8 > b.size() || std::string(b.begin() + at, b.begin() + at + 4) != "MTrk") return error = "no MTrk", false;
    at += 4;
    size_t end = at + static_cast<size_t>(big(4));
    if (end > b.size()) return error = "a track runs past the file", false;
    long tick = 0;
    unsigned char status = 0;
    while (at < end) {
      tick += varLength();
      // A byte below 0x80 here is already data: the event reuses the previous status.
      if (b[at] & 0x80) status = b[at++];
      if (status == 0xFF) {
        unsigned char type = b[at++];
        size_t length = static_cast<size_t>(varLength());
        // Three bytes, highest first: 07 A1 20 is 500000. A later tempo event replaces an earlier
        // one, so seconds() applies a single tempo to the whole file.
        if (type == 0x51 && length == 3) midi.microsPerQuarter = long(b[at]) << 16 | long(b[at + 1]) << 8 | b[at + 2];
        if (type == 0x06 && std::string(b.begin() + at, b.begin() + at + length) == "pass") midi.passStarts.push_back(tick);
        at += length;
      } else if (status == 0xF0 || status == 0xF7) {
        at += static_cast<size_t>(varLength());
      } else {
        int kind = status >> 4, channel = status & 0x0F;
        used.insert(channel);
        lastTick[channel] = std::max(lastTick[channel], tick);
        if (kind == 0xB) controls.push_back({tick, {channel, b[at]}});
        // Program change and channel pressure carry one data byte, the other channel events two.
        at += (kind == 0xC || kind == 0xD) ? 1 : 2;
      }
    }
    midi.totalTicks = std::max(midi.totalTicks, tick);
  }
  // Markers may come from several tracks, and passTicks() subtracts the first from the second.
  std::sort(midi.passStarts.begin(), midi.passStarts.end());
  midi.channelsUsed.assign(used.begin(), used.end());
  // Goes through the channels in the same rising order as channelsUsed, because endsSilenced()
  // compares the two lists element by element.
  for (int channel : used) {
    bool notesOff = false, soundOff = false;
    for (const auto& c : controls)
      if (c.second.first == channel && c.first == midi.totalTicks) {
        notesOff |= c.second.second == 123;
        soundOff |= c.second.second == 120;
      }
    if (notesOff && soundOff && lastTick[channel] == midi.totalTicks) midi.channelsSilencedAtEnd.push_back(channel);
  }
  return true;
}
