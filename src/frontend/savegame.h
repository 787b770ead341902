// The save file: the level to continue with, score, coins, lives and form, each number
// followed by a check value so that a file edited by hand is recognised.
#pragma once

#include <cstddef>
#include <cstdio>

constexpr const char* SAVE_FILE = "data/save.sav";
constexpr int SAVE_LINE_LIMIT = 299;  // a longer line ends the reading
constexpr std::size_t SAVE_TEXT_SIZE = 1024;
// Score, coins and lives are held to nine digits either way when read, so the points and lives
// that play adds to them cannot run past the int range.
constexpr int SAVE_VALUE_LIMIT = 999999999;

// Check constants. Saved files depend on them: they never change.
constexpr unsigned SCORE_CHECK_MULTIPLIER = 37;
constexpr unsigned COINS_CHECK_MULTIPLIER = 53;
constexpr unsigned LIVES_CHECK_MULTIPLIER = 71;
constexpr unsigned FORM_CHECK_ADDEND = 1237;
// Below the lives multiplier and not whole, so a marked lives check fails for every count above 0.
constexpr double MARKED_LIVES_FACTOR = 13.7;

// Writes the file from the current state, then shows the saved picture for 2 seconds.
// A file that cannot be written, or a castle that leads to no level that Continue would load,
// leaves the old save whole, shows no saved picture and says so on the console; the game goes on.
void saveGame();
// Reads the file, loads the level named in it and sets the state; nothing when there is no file.
// Score and coins start at 0 and take the values of their lines.
// A failed check sets GameState.cheater; the values read are used all the same.
void loadGame();
// Whether there is a save file to continue from.
bool saveFileExists();
// True when a save's level path is one the game loads from it: relative, under "data/levels/",
// without "..".
bool saveLevelPathAllowed(const char* path);
// True when the save file names a level that can be continued: a LEVEL line with an allowed path
// of a level file that exists. Otherwise (no save, an empty or binary one, one without its level)
// a console line says so.
bool saveCanBeContinued();
// The same check on save text: true when its first LEVEL line with a path names a level file to continue with.
bool namesALevelToContinue(std::FILE* file);
// True when a level path is one the game loads from a save or the level list: an allowed path of a
// regular file (a console line when it names something else).
bool levelFileToContinue(const char* path);

// The save file's text for the current state; returns its length.
std::size_t formatSaveText(char* out, std::size_t capacity);
// A token as a decimal number: leading white space, a sign, digits up to the first other
// character; no digits read as 0, values beyond 32 bits are clamped.
int readSaveNumber(const char* token);
// 32-bit two's-complement products and sums, wrapping without undefined behaviour.
int wrappingProduct(int value, unsigned factor);
int wrappingSum(int value, unsigned addend);
