// Sparkles: short-lived twinkling particles thrown from a tile by coins, growth and the star.
// One ring, created at start-up, drawn once per frame after the fireballs.
#pragma once

#include <SDL.h>

constexpr int PARTICLE_SLOTS = 50;
constexpr int PARTICLE_BURST = 10;           // a burst fills one group of the ring
constexpr int PARTICLE_PICTURES = 4;
constexpr float PARTICLE_LIFETIME = 6.0f;    // phase at which a sparkle is gone
constexpr float PARTICLE_PHASE_STEP = 0.1f;  // each picture shows for ten frames

struct tSparkle {
  float vy = 0;
  float vx = 0;
  float x = 0;
  float y = 0;
  float phase = 0;  // age; the picture is trunc(phase) mod 4
};

class cParticles {
 public:
  // Loads the four sparkle pictures.
  cParticles();

  // Ten sparkles at random places in tile (col, row), with the given starting speeds.
  void burst(int col, int row, int vx, int vy);
  // Moves every living sparkle by a random walk of its speed and draws it.
  void draw();

  tSparkle sparkles[PARTICLE_SLOTS];
  int next = 0;
  SDL_Rect drawRect = {};
  SDL_Surface* pictures[PARTICLE_PICTURES] = {};
};
