#include "frontend/transition.h"

#include "enemies/cannon.h"
#include "enemies/firecircle.h"
#include "enemies/mumpel.h"
#include "enemies/spiny.h"
#include "enemies/turtle.h"
#include "level/level.h"
#include "player/fires.h"
#include "player/pixels.h"
#include "player/player.h"
#include "shell/clock.h"
#include "shell/frame.h"
#include "shell/gamestate.h"

namespace {

constexpr int FIRST_BLOCK = 2;

SDL_Surface* copyOfScreenSize() {
  const SDL_PixelFormat* format = GameState.screen->format;
  return SDL_CreateRGBSurface(SDL_SWSURFACE, GameState.screenW, GameState.screenH, 32, format->Rmask,
                              format->Gmask, format->Bmask, format->Amask);
}

void copyScreenInto(SDL_Surface* copy) { SDL_BlitSurface(GameState.screen, nullptr, copy, nullptr); }

void showPixelated(SDL_Surface* copy, int block) {
  SDL_Surface* picture = pixelate(copy, block, block);
  if (picture) SDL_BlitSurface(picture, nullptr, GameState.screen, nullptr);
  flipScreen();
  clockDelay(TRANSITION_STEP_MS);
  if (picture) SDL_FreeSurface(picture);
}

// The new level's first picture, drawn but not shown.
void drawNewLevel() {
  cLevel* level = GameState.level;
  SDL_FillRect(GameState.screen, nullptr, level->bgColor);
  GameState.hero->update();
  level->drawBackground();
  level->drawTiles();
  GameState.fires->update();
  updateEach(GameState.mumpels);
  updateEach(GameState.turtles);
  updateEach(GameState.spinies);
  updateEach(GameState.fireCircles);
  updateEach(GameState.cannons);
}

}  // namespace

SDL_Surface* pixelate(SDL_Surface* source, int blockW, int blockH) {
  if (!source || blockW < 1 || blockH < 1) return nullptr;
  const SDL_PixelFormat* format = source->format;
  SDL_Surface* result = SDL_CreateRGBSurface(source->flags, source->w, source->h, 32, format->Rmask, format->Gmask,
                                             format->Bmask, format->Amask);
  if (!result) return nullptr;
  SDL_LockSurface(source);
  SDL_LockSurface(result);
  for (int y0 = 0; y0 < source->h; y0 += blockH) {
    for (int x0 = 0; x0 < source->w; x0 += blockW) {
      const Uint32 colour = getPixel(source, x0, y0);
      for (int j = 0; j < blockH && y0 + j < result->h; ++j)
        for (int i = 0; i < blockW && x0 + i < result->w; ++i)
          putPixel(result, x0 + i, y0 + j, colour);
    }
  }
  SDL_UnlockSurface(result);
  SDL_UnlockSurface(source);
  return result;
}

void pixelTransition() {
  SDL_Surface* copy = copyOfScreenSize();
  if (!copy) return;
  copyScreenInto(copy);
  int block = FIRST_BLOCK;
  for (; block < GameState.screenW; block *= 2) showPixelated(copy, block);
  drawNewLevel();
  copyScreenInto(copy);
  for (; block >= FIRST_BLOCK; block /= 2) showPixelated(copy, block);
  SDL_FreeSurface(copy);
}
