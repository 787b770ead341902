// A quiet level with the camera at the origin and a big hero parked far away, so a test
// places exactly what it needs. A big hero shows a hit plainly: he drops to the small form.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "level/level.h"
#include "player/player.h"
#include "shell/gamestate.h"

class HazardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::srand(1);
    savedSound = GameState.soundMode;
    GameState.soundMode = 0;
    GameState.scrollX = 0;
    GameState.scrollY = 0;
    cLevel& level = *GameState.level;
    std::fill(std::begin(level.tiles), std::end(level.tiles), 0);
    std::fill(std::begin(level.bonus), std::end(level.bonus), 0);
    cPlayer& h = hero();
    h.power = 1;
    h.height = HERO_HEIGHT_BIG;
    h.starTimer = 0;
    h.blinkTimer = 0;
    h.immortal = false;
    h.dead = false;
    h.vy = 0.0f;
    h.jumpCounter = JUMP_READY;
    h.onPlatform = false;
    placeHero(9000.0f, 100.0f);
  }
  void TearDown() override {
    while (swapCount > 0) {
      const Swap& swap = swaps[--swapCount];
      SDL_FreeSurface(*swap.slot);
      *swap.slot = swap.saved;
    }
    GameState.soundMode = savedSound;
    cLevel& level = *GameState.level;
    std::fill(std::begin(level.tiles), std::end(level.tiles), 0);
    std::fill(std::begin(level.bonus), std::end(level.bonus), 0);
  }

  static cPlayer& hero() { return *GameState.hero; }
  // Puts the hero at a level position with the hit box his drawing would give him on screen.
  static void placeHero(float x, float y) {
    cPlayer& h = hero();
    h.x = x;
    h.y = y;
    h.rect.x = static_cast<Sint16>(std::clamp(static_cast<int>(x) - GameState.scrollX, -30000, 30000));
    h.rect.y = static_cast<Sint16>(std::clamp(static_cast<int>(y) - GameState.scrollY, -30000, 30000));
    h.rect.w = HERO_WIDTH;
    h.rect.h = static_cast<Uint16>(h.height);
  }
  static bool heroWasHit() { return hero().power == 0; }

  // Puts a plain picture of a known size into a picture slot for the test's length, so that
  // hit boxes do not depend on the generated art.
  void usePicture(SDL_Surface*& slot, int w, int h) {
    ASSERT_LT(swapCount, MAX_SWAPS);
    swaps[swapCount++] = {&slot, slot};
    slot = makePicture(w, h);
  }
  static SDL_Surface* makePicture(int w, int h) {
    const SDL_PixelFormat* f = GameState.screen->format;
    SDL_Surface* picture = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, f->Rmask, f->Gmask, f->Bmask, f->Amask);
    SDL_FillRect(picture, nullptr, SDL_MapRGB(f, 200, 120, 40));
    return picture;
  }

 private:
  static constexpr int MAX_SWAPS = 8;
  struct Swap {
    SDL_Surface** slot;
    SDL_Surface* saved;
  };
  Swap swaps[MAX_SWAPS] = {};
  int swapCount = 0;
  int savedSound = 0;
};
