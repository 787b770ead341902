// The reference for the frame loop's CPU share: fills and flips the game's screen at the game's
// frame rate with the same libraries and the same pacing, and does nothing else.
//   tumbro_bareloop SECONDS        prints the CPU it used as a share of one core
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "cputime.h"
#include "headless.h"
#include "shell/clock.h"
#include "shell/frame.h"
#include "shell/gamestate.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s SECONDS\n", argv[0]);
    return 2;
  }
  const int seconds = std::atoi(argv[1]);
  useDummyDriversUnlessSet();
  if (SDL_Init(SDL_INIT_VIDEO) < 0) return 1;
  // The flags the game sets its window with.
  GameState.screen = SDL_SetVideoMode(SCREEN_W, SCREEN_H, 32,
                                      SDL_HWSURFACE | SDL_DOUBLEBUF | SDL_SRCCOLORKEY | SDL_RLEACCEL | SDL_SRCALPHA);
  if (!GameState.screen) return 1;
  const Uint32 fill = SDL_MapRGB(GameState.screen->format, 92, 148, 252);
  GameState.lastWaitEnd = clockTicks();
  cCpuMeter meter;
  int frames = 0;
  while (meter.wallSeconds() < seconds) {
    SDL_FillRect(GameState.screen, nullptr, fill);
    flipScreen();
    waitFrame();
    ++frames;
  }
  std::printf("frames %d\nfps %.1f\ncpu_percent %.2f\n", frames, frames / meter.wallSeconds(), meter.percentOfOneCore());
  SDL_Quit();
  return 0;
}
