#include "headless.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "frontend/menu.h"
#include "player/player.h"
#include "shell/assets.h"
#include "shell/gamestate.h"
#include "shell/startup.h"

void useDummyDriversUnlessSet() {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
}

bool startGame() {
  useDummyDriversUnlessSet();
  std::filesystem::current_path(TUMBRO_GAME_DIR);
  GameState.fullscreen = false;
  GameState.videoFlags = 0;
  GameState.pixelation = false;
  if (!initSystems()) return false;
  GameState.keyState = SDL_GetKeyState(nullptr);
  initMenu();
  loadAssets();
  // Starting a game puts the keyboard hero in the demo hero's place.
  useGameKeys();
  return GameState.hero != nullptr;
}

std::string silenceGameLog() {
  std::fflush(stdout);
  int original = dup(fileno(stdout));
  if (!std::freopen("/dev/null", "w", stdout)) std::abort();
  return "/proc/self/fd/" + std::to_string(original);
}

std::string makeScratchDir() {
  char pattern[] = "/tmp/tumbro-bench-XXXXXX";
  if (!mkdtemp(pattern)) std::abort();
  return pattern;
}
