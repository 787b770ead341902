// The ending: the complete level list, the ending music and the six outro pictures.
#pragma once

constexpr int ENDING_LEVELS = 28;
constexpr int OUTRO_PICTURES = 6;

struct tLevelListEntry {
  const char* path;
  const char* title;
};

// Every level of the game, in the order the ending writes them.
extern const tLevelListEntry ENDING_LEVEL_LIST[ENDING_LEVELS];

// Rewrites the level list, plays the ending music, shows the outro pictures one after another
// until a key each, reads the list back and runs the main menu.
void playEnding();
// Writes the complete level list; false when it could not (the old list stays whole).
bool writeEndingLevelList();
