// The level-list reader on arbitrary bytes.
#include <cstring>

#include "fuzzheadless.h"
#include "level/progression.h"
#include "shell/gamestate.h"

// The harness starts the game before the first input, so each later call of the test function
// works on the same GameState.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  startHeadlessGame();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  writeInput(LEVEL_LIST_FILE, data, size);
  loadLevelList();
  // Checked before the loop, which indexes both arrays with this count; a full list passes.
  if (GameState.levelCount < 0 || GameState.levelCount > LEVEL_LIST_CAPACITY) __builtin_trap();
  for (int i = 0; i < GameState.levelCount; ++i)
    if (std::strlen(GameState.levelPaths[i]) >= LEVEL_LIST_LINE || std::strlen(GameState.levelTitles[i]) >= LEVEL_LIST_LINE)
      __builtin_trap();
  return 0;
}
