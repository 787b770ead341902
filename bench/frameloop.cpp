// The game headless without its menu, for bench/run.sh:
//   tumbro_frameloop startup       start-up to the first menu frame; prints its wall time and the
//                                  moment it was reached
//   tumbro_frameloop play SECONDS [LEVEL]  the real frame loop (real clock, the game's speed)
//                                  on a typical level; prints the CPU it used as a share of one core
//   tumbro_frameloop frames SCENE N  N frames of SCENE (bare, typical, lab, stress or a level file)
//                                  in virtual time,
//                                  for callgrind: every frame runs inside playOneFrame
//   tumbro_frameloop shot SCENE N FILE  the same N frames, then the screen saved as a BMP file;
//                                  prints a hash of the screen's raw memory, every byte of it
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "cputime.h"
#include "frontend/menu.h"
#include "headless.h"
#include "level/level.h"
#include "player/player.h"
#include "scenes.h"
#include "shell/clock.h"
#include "shell/frame.h"
#include "shell/gamestate.h"

namespace {

int startUpToFirstMenuFrame(FILE* report) {
  cCpuMeter meter;
  if (!startGame()) return 1;
  // What runMenu does before its first frame.
  GameState.arrowSpeed = ARROW_ENTRY_SPEED;
  GameState.level->create(MENU_LEVEL, 0);
  menuFrame();
  // The epoch time lets bench/run.sh count from the launch, the loading of the libraries included.
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  std::fprintf(report, "startup_ms %.1f\nfirst_frame_epoch_ns %lld\n", meter.wallSeconds() * 1000.0,
               static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count()));
  return 0;
}

int play(FILE* report, int seconds, const char* level) {
  if (!startGame()) return 1;
  cScene typical(level, 0, false);
  typical.load();
  GameState.lastWaitEnd = clockTicks();
  cCpuMeter meter;
  int frames = 0;
  while (meter.wallSeconds() < seconds) {
    runFrame();
    waitFrame();
    ++frames;
  }
  std::fprintf(report, "frames %d\nfps %.1f\ncpu_percent %.2f\n", frames, frames / meter.wallSeconds(),
               meter.percentOfOneCore());
  return 0;
}

// Kept out of line so that callgrind can collect exactly the frames (--toggle-collect).
[[gnu::noinline]] void playOneFrame(cScene* scene) {
  if (scene) {
    scene->frame();
    return;
  }
  SDL_FillRect(GameState.screen, nullptr, 0);
  flipScreen();
}

// FNV-1a over the screen's memory, the unused byte of each pixel included.
unsigned long long screenHash() {
  const SDL_Surface* screen = GameState.screen;
  const auto* bytes = static_cast<const unsigned char*>(screen->pixels);
  unsigned long long hash = 14695981039346656037ull;
  for (int i = 0; i < screen->pitch * screen->h; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
  return hash;
}

int playFrames(FILE* report, const char* sceneName, int frames, const char* shotFile) {
  if (!startGame()) return 1;
  clockUseVirtual(true);
  const std::string dir = makeScratchDir();
  const bool bare = std::strcmp(sceneName, "bare") == 0;
  const bool stress = std::strcmp(sceneName, "stress") == 0;
  const bool typical = std::strcmp(sceneName, "typical") == 0;
  const bool lab = std::strcmp(sceneName, "lab") == 0;
  cScene scene(stress ? writeStressLevel(dir) : lab ? LAB_LEVEL : typical || bare ? TYPICAL_LEVEL : sceneName, frames, stress,
               lab ? LAB_START : 0, lab ? LAB_HERO_X : 0);
  scene.load();
  for (int i = 0; i < frames; ++i) playOneFrame(bare ? nullptr : &scene);
  if (shotFile) {
    if (SDL_SaveBMP(GameState.screen, shotFile) != 0) return 1;
    std::fprintf(report, "screen_hash %016llx\n", screenHash());
  }
  std::filesystem::remove_all(dir);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  FILE* report = silenceGameLog();
  if (argc == 2 && std::strcmp(argv[1], "startup") == 0) return startUpToFirstMenuFrame(report);
  if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "play") == 0)
    return play(report, std::atoi(argv[2]), argc == 4 ? argv[3] : TYPICAL_LEVEL);
  if (argc == 4 && std::strcmp(argv[1], "frames") == 0) return playFrames(report, argv[2], std::atoi(argv[3]), nullptr);
  if (argc == 5 && std::strcmp(argv[1], "shot") == 0) return playFrames(report, argv[2], std::atoi(argv[3]), argv[4]);
  std::fprintf(stderr, "usage: %s startup | play SECONDS [LEVEL] | frames|shot bare|typical|lab|stress N [FILE]\n",
               argv[0]);
  return 2;
}
