// The save-file reader on arbitrary bytes.
#include <cstring>
#include <string>

#include "frontend/savegame.h"
#include "fuzzheadless.h"
#include "player/player.h"
#include "shell/gamestate.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  startHeadlessGame();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A LEVEL line may name the save file itself as the level. A tip or the ending in it would wait
  // for a player who never comes; those waits are tested on their own.
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (text.find("TIP") != std::string::npos || text.find("THEGAMEENDSHERE") != std::string::npos) return 0;
  writeInput(SAVE_FILE, data, size);
  GameState.hero->starTimer = 0;
  loadGame();
  if (GameState.hero->power < 0 || GameState.hero->power > 2) __builtin_trap();
  return 0;
}
