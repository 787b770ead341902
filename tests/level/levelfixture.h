// Shared set-up for the level tests: a temporary directory, level files written from text,
// plain-colour pictures, and a clean camera and score afterwards.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "harness.h"
#include "level/level.h"
#include "player/player.h"
#include "shell/gamestate.h"

// Plain colours of the pictures the level tests write and read back.
constexpr Uint32 RED = 0xFF0000;
constexpr Uint32 GREEN = 0x00FF00;
constexpr Uint32 BLUE = 0x0000FF;
constexpr Uint32 YELLOW = 0xFFFF00;
constexpr Uint32 WHITE = 0xFFFFFF;

class LevelTest : public ::testing::Test {
 protected:
  // Five starts at the origin without a pipe entry, so no test inherits another's animation.
  static constexpr const char* STILL_STARTS = "START 0 0 0 0\nSTART 1 0 0 0\nSTART 2 0 0 0\nSTART 3 0 0 0\nSTART 4 0 0 0\n";

  cLevel& level = *GameState.level;
  cPlayer& hero = *GameState.hero;
  ScopedTempDir dir;

  void SetUp() override {
    GameState.scrollX = 0;
    GameState.scrollY = 0;
    GameState.soundMode = 0;
    GameState.gameInProgress = false;
    hero.rect = {-100, -100, 0, 0};
    load(STILL_STARTS);
  }
  void TearDown() override {
    load(STILL_STARTS);
    GameState.scrollX = 0;
    GameState.scrollY = 0;
    GameState.score = 0;
    GameState.coins = 0;
    GameState.lifes = 3;
  }

  // Writes text as the file "lvl" and loads it; returns the console output.
  std::string load(const std::string& text, int startIndex = 0, const char* path = "lvl") {
    dir.write(path, text);
    return captureStdout([&] { level.create(path, startIndex); });
  }

  // A picture of one colour written as a BMP file that loadImage reads.
  void writePicture(const char* path, int w, int h, Uint8 r, Uint8 g, Uint8 b) const {
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, r, g, b));
    SDL_SaveBMP(s, path);
    SDL_FreeSurface(s);
  }

  static Uint32 screenRgb(int x, int y) {
    Uint8 r, g, b;
    screenPixel(x, y, &r, &g, &b);
    return static_cast<Uint32>(r) << 16 | g << 8 | b;
  }
};

// Puts a plain-colour picture into a picture slot for the scope, then restores the old one.
class ScopedSlotPicture {
 public:
  ScopedSlotPicture(SDL_Surface*& target, int w, int h, Uint32 rgb) : slot(target), saved(target) {
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    SDL_FillRect(s, nullptr, rgb);
    slot = SDL_DisplayFormat(s);
    SDL_FreeSurface(s);
  }
  ~ScopedSlotPicture() {
    SDL_FreeSurface(slot);
    slot = saved;
  }

 private:
  SDL_Surface*& slot;
  SDL_Surface* saved;
};
