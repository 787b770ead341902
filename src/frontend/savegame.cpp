/*
 * Turns the running game into a short text and reads such a text back into GameState. Saving
 * builds the text, runs it through the same level check that Continue uses, and only then replaces
 * the file. Loading takes one line at a time: the level's tokenizer splits it, copyTokens keeps
 * what is needed, the tokens are released and the keyword picks what to set. Both directions need
 * GameState.level, and loading a form or saving also needs the hero. A failed check value raises
 * GameState.cheater, which the next save carries on.
 */
#include "frontend/savegame.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "frontend/filewrite.h"
#include "level/level.h"
#include "player/player.h"
#include "shell/clock.h"
#include "shell/frame.h"
#include "shell/gamefolder.h"
#include "shell/gamestate.h"
#include "shell/platform.h"

namespace {

constexpr Uint32 SAVED_PICTURE_MS = 2000;
constexpr int HERO_FORMS = 3;  // 0 small, 1 big, 2 fire

// One save line, copied out of the level's token array before anything is loaded,
// so a level load cannot touch it.
struct tSaveLine {
  char keyword[8] = {};
  char path[LEVEL_PATH_SIZE] = {};
  // False for an empty token as well as a too long one, so a cut-off path is never loaded.
  bool pathFits = false;
  int first = 0;   // token 1
  int second = 0;  // token 2
  int third = 0;   // token 3
};

// A short line yields empty strings, which later read as the number 0 or as no path, so callers
// need no count checks.
const char* tokenOrEmpty(int index) {
  const cLevel* level = GameState.level;
  return index < level->tokenCount ? level->tokens[index] : "";
}

// Token 2 is kept both as path and as number, because the keyword that tells which one counts is
// looked at later.
tSaveLine copyTokens() {
  tSaveLine line;
  std::snprintf(line.keyword, sizeof line.keyword, "%s", tokenOrEmpty(0));
  if (std::strlen(tokenOrEmpty(0)) >= sizeof line.keyword) line.keyword[0] = '\0';
  const char* path = tokenOrEmpty(2);
  line.pathFits = path[0] != '\0' && std::strlen(path) < sizeof line.path;
  if (line.pathFits) std::snprintf(line.path, sizeof line.path, "%s", path);
  line.first = readSaveNumber(tokenOrEmpty(1));
  line.second = readSaveNumber(tokenOrEmpty(2));
  line.third = readSaveNumber(tokenOrEmpty(3));
  return line;
}

// Undoes the multiplication: score 5 is saved with 185, and 185 / 37 is 5 again. The cast keeps
// the division signed; with an unsigned divisor a negative check would first turn into a huge
// positive number.
bool checkPasses(int value, int check, unsigned multiplier) {
  return check / static_cast<int>(multiplier) == value;
}

int heldToSaveRange(int value) { return std::clamp(value, -SAVE_VALUE_LIMIT, SAVE_VALUE_LIMIT); }

// Only raises the flag, so a line that passes cannot clear the failure of an earlier one.
void markIfFailed(bool passed) {
  if (!passed) GameState.cheater = true;
}

// A refused path leaves the current level as it is, and the lines after it are still applied.
void applyLevelLine(const tSaveLine& line) {
  if (!line.pathFits || !saveLevelPathAllowed(line.path)) return;
  // A start point outside the level's table falls back to the first one.
  const int start = line.third >= 0 && line.third < START_ENTRIES ? line.third : 0;
  GameState.level->create(line.path, start);
}

void applyFormLine(const tSaveLine& line) {
  // A form the hero has no pictures for is not taken, and counts as a failed check.
  if (line.first < 0 || line.first >= HERO_FORMS) {
    GameState.cheater = true;
    return;
  }
  GameState.hero->setPower(line.first);
  // Compares the form the hero really has after setPower, not the number read: form 2 needs the
  // check 1239.
  markIfFailed(wrappingSum(GameState.hero->power, FORM_CHECK_ADDEND) == line.second);
}

// Lines may come in any order, and an unknown keyword changes nothing.
void applySaveLine(const tSaveLine& line) {
  if (std::strcmp(line.keyword, "LEVEL") == 0) {
    applyLevelLine(line);
  } else if (std::strcmp(line.keyword, "SCORE") == 0) {
    GameState.score = heldToSaveRange(line.first);
    markIfFailed(checkPasses(GameState.score, line.second, SCORE_CHECK_MULTIPLIER));
  } else if (std::strcmp(line.keyword, "COINS") == 0) {
    GameState.coins = heldToSaveRange(line.first);
    markIfFailed(checkPasses(GameState.coins, line.second, COINS_CHECK_MULTIPLIER));
  } else if (std::strcmp(line.keyword, "LIFE") == 0) {
    GameState.lifes = heldToSaveRange(line.first);
    markIfFailed(checkPasses(GameState.lifes, line.second, LIVES_CHECK_MULTIPLIER));
  } else if (std::strcmp(line.keyword, "STAT") == 0) {
    applyFormLine(line);
  }
}

// Reads one line without its line end; false at the end of the file or on a line too long.
bool readSaveLine(std::FILE* file, char (&line)[SAVE_LINE_LIMIT + 1]) {
  int length = 0;
  int c = std::fgetc(file);
  // False only when nothing is left, so a last line without a line end is still delivered, and an
  // empty line comes back as "".
  if (c == EOF) return false;
  while (c != EOF && c != '\n') {
    // Exactly 299 characters fit, with the buffer's last place kept for the terminator.
    if (length == SAVE_LINE_LIMIT) return false;
    line[length++] = static_cast<char>(c);
    c = std::fgetc(file);
  }
  line[length] = '\0';
  return true;
}

void drawSavedPicture() {
  SDL_Surface* picture = GameState.level ? GameState.level->savedPicture : nullptr;
  if (picture) {
    SDL_Rect at = {0, 0, 0, 0};
    SDL_BlitSurface(picture, nullptr, GameState.screen, &at);
  }
  flipScreen();
}

}  // namespace

int wrappingProduct(int value, unsigned factor) {
  // Unsigned arithmetic wraps where signed overflow would be undefined: 58040099 * 37 becomes
  // -2147483633.
  return static_cast<int32_t>(static_cast<uint32_t>(value) * factor);
}

int wrappingSum(int value, unsigned addend) { return static_cast<int32_t>(static_cast<uint32_t>(value) + addend); }

int readSaveNumber(const char* token) {
  const char* c = token;
  while (std::isspace(static_cast<unsigned char>(*c))) ++c;
  const bool negative = *c == '-';
  if (*c == '-' || *c == '+') ++c;
  int64_t value = 0;
  for (; *c >= '0' && *c <= '9'; ++c) {
    value = value * 10 + (*c - '0');
    // Holding the value at 2147483648 after each digit keeps the 64-bit sum from overflowing on
    // long input. It is one above INT_MAX so that -2147483648 still reads exactly; only the
    // positive side needs the clamp below.
    if (value > static_cast<int64_t>(INT_MAX) + 1) value = static_cast<int64_t>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  return static_cast<int>(value);
}

// The capacity must be at least 1. The level saved is the one the castle leads to, not the one
// being played.
std::size_t formatSaveText(char* out, std::size_t capacity) {
  const bool marked = GameState.cheater;
  const tCastle& castle = GameState.level->castle;
  char livesCheck[32];
  // Keeps the mark across a reload: 5 lives write 68.5, which reads as 68, and 68 / 71 is 0
  // instead of 5.
  if (marked)
    std::snprintf(livesCheck, sizeof livesCheck, "%g", GameState.lifes * MARKED_LIVES_FACTOR);
  else
    std::snprintf(livesCheck, sizeof livesCheck, "%d", wrappingProduct(GameState.lifes, LIVES_CHECK_MULTIPLIER));
  const int power = GameState.hero->power;
  // The filler after LEVEL has no blanks, so the path stays token 2 and the start token 3; the
  // words behind them are not read. Lines starting with # are skipped by both readers.
  int length = std::snprintf(
      out, capacity,
      "#This is a savegame for Tumbroland.\n"
      "%s\n"
      "\n"
      "LEVEL Yeah,that's_right.Looks_easy. %s %d%s\n"
      "SCORE %d %d\n"
      "COINS %d %d\n"
      "LIFE %d %s\n"
      "STAT %d %d\n",
      marked ? "#Oh, fuck ya! \xB4This Savegame was modified. Fuckin' Cheata!!! " : "#Just try to modify any value!",
      castle.nextPath, castle.nextStart, marked ? " Go Home, CHEATER." : " Rockin' Home.", GameState.score,
      wrappingProduct(GameState.score, SCORE_CHECK_MULTIPLIER), GameState.coins,
      wrappingProduct(GameState.coins, COINS_CHECK_MULTIPLIER), GameState.lifes, livesCheck, power,
      wrappingSum(power, FORM_CHECK_ADDEND));
  if (length < 0) return 0;
  // snprintf reports the length it wanted, so a cut text is reported as what the buffer really
  // holds.
  return static_cast<std::size_t>(length) < capacity ? static_cast<std::size_t>(length) : capacity - 1;
}

void saveGame() {
  char text[SAVE_TEXT_SIZE];
  const std::size_t length = formatSaveText(text, sizeof text);
  // Read back as Continue reads the file: a castle that leads to no level Continue would load
  // (missing, no regular file, outside the levels folder) must not replace a good save.
  std::FILE* readBack = fmemopen(text, length, "r");
  const bool continues = readBack && namesALevelToContinue(readBack);
  if (readBack) std::fclose(readBack);
  if (!continues) {
    std::printf("%s: no level to continue with, the save is kept as it was\n", GameState.level->castle.nextPath);
    return;
  }
  // The saved picture tells the player the game is saved: only when it is.
  const std::string saveFile = playerFileToWrite(SAVE_FILE);
  if (!writeFileReplacing(saveFile.c_str(), text, length)) {
    std::printf("%s could not be written, the game is not saved\n", saveFile.c_str());
    return;
  }
  drawSavedPicture();
  clockDelay(SAVED_PICTURE_MS);
}

bool saveFileExists() {
  std::FILE* file = openRegularFile(playerFileToRead(SAVE_FILE).c_str());
  if (!file) return false;
  std::fclose(file);
  return true;
}

bool saveLevelPathAllowed(const char* path) {
  constexpr char FOLDER[] = "data/levels/";
  // The bare folder name is refused too, since something must follow the prefix.
  if (std::strncmp(path, FOLDER, sizeof FOLDER - 1) != 0 || path[sizeof FOLDER - 1] == '\0') return false;
  // No ".." anywhere: a name part of two dots would climb out of the folder.
  return std::strstr(path, "..") == nullptr;
}

bool saveCanBeContinued() {
  std::FILE* file = openRegularFile(playerFileToRead(SAVE_FILE).c_str());
  if (!file) return false;
  const bool levelFound = namesALevelToContinue(file);
  std::fclose(file);
  if (!levelFound) std::printf("%s names no level to continue with\n", playerFileToRead(SAVE_FILE).c_str());
  return levelFound;
}

// The path is tested first, so a refused one is never looked up on disk.
bool levelFileToContinue(const char* path) { return saveLevelPathAllowed(path) && regularFileOrReport(path); }

bool namesALevelToContinue(std::FILE* file) {
  char text[SAVE_LINE_LIMIT + 1];
  bool levelFound = false;
  // A LEVEL line that fails does not end the search; later ones are still tried. Apart from the
  // level's tokens no game state is touched.
  while (!levelFound && readSaveLine(file, text)) {
    if (text[0] == '#' || std::strlen(text) <= 2) continue;
    GameState.level->tokenize(text);
    const tSaveLine line = copyTokens();
    GameState.level->releaseTokens();
    if (std::strcmp(line.keyword, "LEVEL") != 0) continue;
    levelFound = line.pathFits && levelFileToContinue(line.path);
  }
  return levelFound;
}

void loadGame() {
  std::FILE* file = openRegularFile(playerFileToRead(SAVE_FILE).c_str());
  if (!file) return;
  // A save without its SCORE or COINS line starts them afresh, as a new game does.
  GameState.score = 0;
  GameState.coins = 0;
  char text[SAVE_LINE_LIMIT + 1];
  while (readSaveLine(file, text)) {
    if (text[0] == '#' || std::strlen(text) <= 2) continue;
    GameState.level->tokenize(text);
    const tSaveLine line = copyTokens();
    // Must come before applySaveLine, which may load a new level into this same object.
    GameState.level->releaseTokens();
    applySaveLine(line);
  }
  std::fclose(file);
}
