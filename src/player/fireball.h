// One of the hero's two fireball slots: bounces along the ground and knocks out enemies.
#pragma once

#include <SDL.h>

constexpr int FIREBALL_PICTURES = 4;
constexpr int FIREBALL_SPEED_FACTOR = 3;   // the launch direction is +3 or -3
constexpr float FIREBALL_START_FALL = 3.0f;
constexpr float FIREBALL_BOUNCE = -5.0f;
constexpr float FIREBALL_GRAVITY = 0.5f;
constexpr float FIREBALL_ANIMATION_STEP = 0.2f;
constexpr int FIREBALL_LEFT_MARGIN = 30;   // how far off screen a fireball may fly
constexpr int FIREBALL_RIGHT_MARGIN = 50;

class cFireball {
 public:
  // Loads the four flight pictures.
  cFireball();

  // Throws a fireball from (x, y); false, with nothing else done, while this slot still flies.
  bool launch(int x, int y, int direction);
  // One frame of this slot, drawing and hits included.
  void update();

  SDL_Surface* pictures[FIREBALL_PICTURES] = {};
  bool active = false;
  SDL_Rect rect = {};
  int x = 0;
  int y = 0;
  float vx = 0;
  float vy = 0;
  float anim = 0;
  bool floorHit = false;
  bool wallHit = false;

 private:
  void probeLevel();
  void hitEnemies();
  template <class List>
  void knockOutOverlapping(List& list);
};
