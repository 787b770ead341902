// The fragments of broken bricks: a ring of 50, thrown in groups of ten.
#pragma once

#include <SDL.h>

constexpr int DEBRIS_FRAGMENTS = 50;
constexpr int DEBRIS_GROUP = 10;
constexpr int DEBRIS_PICTURES = 2;
constexpr int DEBRIS_POINTS = 50;
constexpr float DEBRIS_GRAVITY = 0.2f;

struct tFragment {
  float vy = 0;
  float vx = 0;
  float x = 0;
  float y = 0;
  int picture = 0;
};

class cDebris {
 public:
  // Loads the two fragment pictures.
  cDebris();

  // Breaks the brick in cell (column, row) into ten fragments of picture 0 or 1.
  void spawn(int column, int row, int picture);
  // Moves and draws every flying fragment; once per frame.
  void draw();

  tFragment fragments[DEBRIS_FRAGMENTS];
  int ringIndex = 0;
  SDL_Rect drawRect = {};
  SDL_Surface* pictures[DEBRIS_PICTURES] = {};
};
