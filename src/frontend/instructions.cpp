#include "frontend/instructions.h"

#include "shell/assets.h"
#include "shell/clock.h"
#include "shell/frame.h"
#include "shell/gamestate.h"
#include "shell/startup.h"

namespace {

constexpr Uint32 INSTRUCTIONS_MIN_MS = 2000;

void drawAtTopLeft(SDL_Surface* picture) {
  SDL_Rect at = {0, 0, 0, 0};
  if (picture) SDL_BlitSurface(picture, nullptr, GameState.screen, &at);
  flipScreen();
}

// A quit request ends the game here as everywhere else; every other event but a key-down is dropped.
void waitForKeyDown() {
  while (clockWaitEvent(&GameState.event)) {
    if (GameState.event.type == SDL_QUIT) shutdown();
    if (GameState.event.type == SDL_KEYDOWN) return;
  }
}

}  // namespace

void showInstructions() {
  SDL_Surface* picture = loadImage(INSTRUCTIONS_PICTURE);
  // Twice, so both video buffers hold it.
  drawAtTopLeft(picture);
  drawAtTopLeft(picture);
  clockDelay(INSTRUCTIONS_MIN_MS);
  waitForKeyDown();
  if (picture) SDL_FreeSurface(picture);
}
