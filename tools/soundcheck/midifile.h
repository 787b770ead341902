// What the sound check needs to know of a standard MIDI file: its length, tempo, the passes of
// its loop (marker events named "pass") and how it ends.
#pragma once

#include <string>
#include <vector>

struct MidiFile {
  int division = 96;
  long microsPerQuarter = 500000;
  long totalTicks = 0;
  std::vector<long> passStarts;
  // The channels that carry events, and those of them silenced on the last tick.
  std::vector<int> channelsUsed;
  std::vector<int> channelsSilencedAtEnd;

  double seconds(long ticks) const { return ticks * (microsPerQuarter / 1e6) / division; }
  double bars(long ticks) const { return ticks / (4.0 * division); }
  long passTicks() const { return passStarts.size() >= 2 ? passStarts[1] - passStarts[0] : totalTicks; }
  int passes() const { return passStarts.empty() ? 1 : static_cast<int>(passStarts.size()); }
  // Every channel that plays is sent all-notes-off and all-sound-off on the file's last tick.
  bool endsSilenced() const { return channelsSilencedAtEnd == channelsUsed; }
};

bool readMidiFile(const std::string& path, MidiFile& midi, std::string& error);
