#include "frontend/transition.h"

#include <algorithm>
#include <cstring>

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

// A 32-bit surface of the source's size, flags and colour masks.
SDL_Surface* surfaceLike(SDL_Surface* source) {
  const SDL_PixelFormat* format = source->format;
  return SDL_CreateRGBSurface(source->flags, source->w, source->h, 32, format->Rmask, format->Gmask, format->Bmask,
                              format->Amask);
}

// The result has 4 bytes a pixel and no clipping inside it. A block row's first pixel row is
// written, then copied down the block.
void pixelateInto(SDL_Surface* source, SDL_Surface* result, int blockW, int blockH) {
  SDL_LockSurface(source);
  SDL_LockSurface(result);
  Uint8* pixels = static_cast<Uint8*>(result->pixels);
  const size_t rowBytes = static_cast<size_t>(result->w) * 4;
  for (int y0 = 0; y0 < source->h; y0 += blockH) {
    Uint32* row = reinterpret_cast<Uint32*>(pixels + static_cast<size_t>(y0) * result->pitch);
    for (int x0 = 0; x0 < source->w; x0 += blockW)
      std::fill(row + x0, row + std::min(x0 + blockW, result->w), getPixel(source, x0, y0));
    for (int j = 1; j < blockH && y0 + j < result->h; ++j)
      std::memcpy(pixels + static_cast<size_t>(y0 + j) * result->pitch, row, rowBytes);
  }
  SDL_UnlockSurface(result);
  SDL_UnlockSurface(source);
}

// One picture of the transition, made in the scratch surface that all of them share.
void showPixelated(SDL_Surface* copy, SDL_Surface* scratch, int block) {
  pixelateInto(copy, scratch, block, block);
  SDL_BlitSurface(scratch, nullptr, GameState.screen, nullptr);
  flipScreen();
  clockDelay(TRANSITION_STEP_MS);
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
  SDL_Surface* result = surfaceLike(source);
  if (result) pixelateInto(source, result, blockW, blockH);
  return result;
}

void pixelTransition() {
  // Without pictures to show, only the drawing of the new level's first picture moves anything.
  if (flipBudgetSpent()) {
    drawNewLevel();
    return;
  }
  SDL_Surface* copy = copyOfScreenSize();
  SDL_Surface* scratch = copy ? surfaceLike(copy) : nullptr;
  if (!scratch) {
    if (copy) SDL_FreeSurface(copy);
    return;
  }
  copyScreenInto(copy);
  int block = FIRST_BLOCK;
  for (; block < GameState.screenW && !flipBudgetSpent(); block *= 2) showPixelated(copy, scratch, block);
  drawNewLevel();
  copyScreenInto(copy);
  for (; block >= FIRST_BLOCK && !flipBudgetSpent(); block /= 2) showPixelated(copy, scratch, block);
  SDL_FreeSurface(scratch);
  SDL_FreeSurface(copy);
}
