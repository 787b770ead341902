// A moving platform: goes down 300 pixels and back up, 3 pixels per frame, and carries
// the hero standing on it.
#pragma once

#include <SDL.h>

constexpr int BRETT_SPEED = 3;
constexpr int BRETT_STEPS = 100;        // steps down before it turns, and back up
constexpr int BRETT_SINK_CARRY = 10;    // a hero is carried this far below the top while it goes down
constexpr int BRETT_FOOT_OFFSET = 20;   // the middle of the hero's feet

class cBrett {
 public:
  // (x, y): the platform's top-left corner in level pixels.
  cBrett(int x, int y);
  static void loadPictures();

  // Moves, draws and carries the hero whose feet are on it.
  void update();

  int x;
  int y;
  int travel = 0;
  int movingDown = 1;  // a flag kept as an int

 private:
  void carryHero();
};
