// A chain of fireballs turning around its centre tile. Cannot be stomped or destroyed;
// hurts the hero on contact. Only turns while its centre is near the view.
#pragma once

#include <SDL.h>

constexpr int FIRE_CIRCLE_SPACING = 20;      // pixels from one ball to the next
constexpr int FIRE_CIRCLE_CENTER_OFFSET = 10;
constexpr float FIRE_CIRCLE_TURN = 2.0f;     // degrees per frame, counter-clockwise on screen
constexpr float FIRE_CIRCLE_ANIM_STEP = 0.1f;
constexpr int FIRE_CIRCLE_FRAMES = 3;        // the first three fireball pictures

class cFireCircle {
 public:
  // (x, y) is the level-pixel corner of the centre tile; count the number of balls.
  cFireCircle(int x, int y, int count);

  // Turns, draws and tests the chain when its centre lies within the view enlarged by the chain.
  void update();

  int centerX;
  int centerY;
  int ballCount;
  float stepX = 0.0f;
  float stepY = 0.0f;
  float angle;  // degrees; 0 points down, 90 right
  SDL_Rect rect = {};
  float animPhase = 1.0f;

 private:
  bool nearView() const;
};
