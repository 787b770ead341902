// The level reader on arbitrary bytes, then one drawn frame of whatever it made.
#include <string>

#include "fuzzheadless.h"
#include "level/level.h"
#include "player/player.h"
#include "shell/gamestate.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  startHeadlessGame();
  // A start below the level kills the hero in the pipe entry; his blood has its own tests and
  // would take most of the time here.
  GameState.blood = false;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A tip or the ending would wait for a player who never comes; those waits are tested on their own.
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (text.find("TIP") != std::string::npos || text.find("THEGAMEENDSHERE") != std::string::npos) return 0;
  writeInput("data/levels/f", data, size);
  cLevel& level = *GameState.level;
  cPlayer& hero = *GameState.hero;
  // Starts carry over from load to load; cleared, only inputs that ask for a pipe entry pay for its
  // 30 drawn steps.
  for (tStart& start : level.starts) start = {};
  hero.dead = false;
  // Far from every castle, so the trigger never starts a level-complete sequence.
  hero.rect = {-30000, -30000, 0, 0};
  level.create("data/levels/f", static_cast<int>(size % 7) - 1);
  if (level.textureCount < 1 || level.textureCount > MAX_TEXTURES + 1) __builtin_trap();
  if (level.tokenDepth != 0) __builtin_trap();
  GameState.scrollX = static_cast<int>(hero.x) - 320;
  GameState.scrollY = static_cast<int>(hero.y) - 240;
  hero.rect = {-30000, -30000, 0, 0};
  level.drawBackground();
  level.drawTiles();
  for (int probe = -80; probe <= LEVEL_WIDTH + 80; probe += 397) level.solidAt(probe, probe / 4);
  return 0;
}
