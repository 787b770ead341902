// The piranha plant: rises out of its pipe, stands, sinks back, hides, and stays hidden
// while the hero is close to the pipe. Fireballs and the star can kill it.
#pragma once

#include <SDL.h>

constexpr int KILLER_BLUME_SIZE = 40;
constexpr int KILLER_BLUME_STAND = 46;   // cycle at which the rise ends
constexpr int KILLER_BLUME_SINK = 200;   // cycle at which the sinking starts
constexpr int KILLER_BLUME_DOWN = 243;   // cycle at which the plant is back in its pipe
constexpr int KILLER_BLUME_HIDE = 150;   // frames hidden before it looks out again
constexpr int KILLER_BLUME_PARKED_X = 900;  // screen x of a hidden plant's box: out of every hit's reach
constexpr float KILLER_BLUME_ANIM_STEP = 0.05f;

constexpr int KILLER_BLUME_POINTS = 250;

class cKillerBlume {
 public:
  // (x, y): the plant's top-left corner in its pipe, in level pixels.
  cKillerBlume(int x, int y);
  static void loadPictures();

  // One frame: nothing while killed or off screen.
  void update();

  int x;
  int y;
  int cycle = 1;  // above 0 out of the pipe, below 0 hiding, 0 ready to rise
  bool killed = false;
  float animPhase = 0.0f;
  SDL_Rect rect = {};

 private:
  void moveOut();
  void lookOut();
};

// Kills every living plant whose rectangle overlaps area (a fireball's or the starred hero's):
// 250 points, blood and the kick sound for each. Returns whether any plant was hit.
bool killPlantsTouching(const SDL_Rect& area);
