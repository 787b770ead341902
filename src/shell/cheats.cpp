/*
 * Matches held keys against the cheat words and runs a word's effect when its last letter
 * completes it. The words share GameState.cheatBuffer, which collects the letters before the last
 * one, so progress survives from call to call. GameState.keyState must be set beforehand, and
 * consuming a letter writes into that same array.
 */
#include "shell/cheats.h"

#include <cstring>

#include "shell/frame.h"
#include "items/item.h"
#include "level/level.h"
#include "player/player.h"
#include "shell/gamestate.h"

const tCheatWord CHEAT_WORDS[CHEAT_WORD_COUNT] = {
    {"fire", cheatFlower, true},
    {"gun", cheatDeath, true},
    {"box", cheatMushroom, true},
    {"sm", cheatSmall, false},
};

namespace {

bool held(char letter) { return GameState.keyState[static_cast<unsigned char>(letter)] != 0; }

void consume(char letter) { GameState.keyState[static_cast<unsigned char>(letter)] = 0; }

// For "fire", f restarts the buffer as "f", i and r extend it to "fir", and e runs cheatFlower
// only if the buffer is then exactly "fir".
void checkWord(const tCheatWord& word) {
  const int length = static_cast<int>(std::strlen(word.letters));
  char* buffer = GameState.cheatBuffer;
  for (int i = 0; i < length; ++i) {
    const char letter = word.letters[i];
    if (!held(letter)) continue;
    if (i == 0) {
      buffer[0] = letter;
      buffer[1] = '\0';
      consume(letter);
    } else if (i < length - 1) {
      const size_t used = std::strlen(buffer);
      if (used < CHEAT_BUFFER_SIZE - 1) {
        buffer[used] = letter;
        buffer[used + 1] = '\0';
      }
      // Without this a held key would be appended again on the next call.
      consume(letter);
    } else if (std::strncmp(buffer, word.letters, static_cast<size_t>(length - 1)) == 0 &&
               std::strlen(buffer) == static_cast<size_t>(length - 1)) {
      // A failed effect leaves the key held, so the next call tries again.
      if (word.effect() && word.consumeLastKey) consume(letter);
    }
  }
}

// An item of the kind two tiles above the hero in the first free slot; false when all five fly.
bool spawnAboveHero(int kind) {
  for (cItem* item : GameState.items) {
    if (item->active) continue;
    const cPlayer& hero = *GameState.hero;
    item->spawn(static_cast<int>(hero.x / TILE_SIZE), static_cast<int>((hero.y - 2 * TILE_SIZE) / TILE_SIZE), kind);
    return true;
  }
  return false;
}

}  // namespace

void handleCheatWords() {
  if (!GameState.keyState) return;
  for (const tCheatWord& word : CHEAT_WORDS) checkWord(word);
}

bool cheatFlower() { return spawnAboveHero(ITEM_FLOWER); }
bool cheatMushroom() { return spawnAboveHero(ITEM_MUSHROOM); }

bool cheatDeath() {
  GameState.hero->die();
  return true;
}

bool cheatSmall() {
  GameState.hero->setPower(0);
  return true;
}

// Set rather than added, so holding the chord does not build up speed.
void cheatLiftHero() { GameState.hero->vy = CHEAT_LIFT_SPEED; }
