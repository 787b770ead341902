// Fire hazards: flames placed by a level, all drawn from one shared flame picture.
// In a window the flame is a still picture; full screen it is animated pixel by pixel.
#pragma once

#include <SDL.h>

constexpr int FIRE_CAPACITY = 300;
constexpr int FLAME_PIXELS = 800;
constexpr int FLAME_W = 40;
constexpr int FLAME_H = 65;
constexpr int FIRE_BOX = 70;       // drawing and hit box of one fire before clipping
constexpr int FIRE_Y_OFFSET = 15;  // a fire sits this far below its cell's top
constexpr int FLAME_WARMUP_FRAMES = 200;

struct tFlamePixel {
  int x;
  int y;
  Uint32 colour;
};

class cFires {
 public:
  // Lays out the flame pixels, makes the flame surface, loads the picture (window only)
  // and runs the animation for a while so the flame starts out burning.
  cFires();
  ~cFires();

  // Adds a fire with its cell's top-left corner at level pixel (x, y); beyond 300 fires, ignored.
  void add(int x, int y);
  void clear();
  // Animates the flame, draws every fire on screen and hurts the hero on contact.
  void update();

  SDL_Surface* picture = nullptr;
  tFlamePixel flamePixels[FLAME_PIXELS];
  SDL_Surface* flameSurface = nullptr;
  SDL_Rect drawRect = {};
  int fireX[FIRE_CAPACITY] = {};
  int fireY[FIRE_CAPACITY] = {};
  int count = 0;

 private:
  void animateFlame();
  void drawFires(SDL_Surface* flame);
};
