/*
 * Brings the game up for programs that run its frames themselves, and keeps their report apart
 * from its log.
 */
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
  // From here on relative paths, the caller's included, resolve against the game tree.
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

FILE* silenceGameLog() {
  std::fflush(stdout);
  // The duplicate descriptor keeps the original output open when freopen closes stdout's own.
  FILE* report = fdopen(dup(fileno(stdout)), "w");
  if (!report || !std::freopen("/dev/null", "w", stdout)) std::abort();
  std::setvbuf(report, nullptr, _IOLBF, 0);
  return report;
}

std::string makeScratchDir() {
  // A writable array, since mkdtemp replaces the X's in place.
  char pattern[] = "/tmp/tumbro-bench-XXXXXX";
  if (!mkdtemp(pattern)) std::abort();
  return pattern;
}
