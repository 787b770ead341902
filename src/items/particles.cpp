/*
 * Scatters sparkles over a tile and lets them drift until their phase runs out. A burst refills
 * one group of the ring, and the draw pass moves, paints and ages the living ones together, so
 * lifetime is counted in draw calls.
 */
#include "items/particles.h"

#include <cstdio>
#include <cstdlib>

#include "level/level.h"
#include "shell/assets.h"
#include "shell/blit.h"
#include "shell/gamestate.h"

namespace {

// A slot never used has y 0 and so counts as dead without a flag of its own.
bool alive(const tSparkle& s) { return s.y > 0 && s.phase < PARTICLE_LIFETIME; }

// Half the time the speed takes a random step of -1, 0 or +1; the draws happen in this order.
float wander(float speed) {
  if (std::rand() % 2 == 1) speed += static_cast<float>(std::rand() % 3 - 1);
  return speed;
}

}  // namespace

cParticles::cParticles() {
  char path[48];
  for (int k = 0; k < PARTICLE_PICTURES; ++k) {
    std::snprintf(path, sizeof path, "data/gfx/effects/glid_%d.png", k);
    pictures[k] = loadImage(path);
  }
}

void cParticles::burst(int col, int row, int vx, int vy) {
  // The index moves in steps of ten, so the groups 0, 10, 20, 30 and 40 take turns.
  if (next > PARTICLE_SLOTS - PARTICLE_BURST) next = 0;
  for (int i = next; i < next + PARTICLE_BURST; ++i) {
    tSparkle& s = sparkles[i];
    s.x = static_cast<float>(col * TILE_SIZE + std::rand() % TILE_SIZE);
    s.y = static_cast<float>(row * TILE_SIZE + std::rand() % TILE_SIZE);
    s.vx = static_cast<float>(vx);
    s.vy = static_cast<float>(vy);
    // Starting phases of 0.0 to 2.4 keep a burst from twinkling in step; at 0.1 per frame a
    // sparkle lasts roughly 36 to 60 frames unless it drifts above the level's top.
    s.phase = static_cast<float>(std::rand() % 25) / 10.0f;
  }
  next += PARTICLE_BURST;
}

void cParticles::draw() {
  for (tSparkle& s : sparkles) {
    if (!alive(s)) continue;
    s.vx = wander(s.vx);
    s.x += s.vx;
    s.vy = wander(s.vy);
    s.y += s.vy;
    drawRect.x = static_cast<Sint16>(static_cast<int>(s.x - GameState.scrollX));
    drawRect.y = static_cast<Sint16>(static_cast<int>(s.y - GameState.scrollY));
    SDL_Surface* picture = pictures[static_cast<int>(s.phase) % PARTICLE_PICTURES];
    if (picture) drawPicture(picture, &drawRect);
    s.phase += PARTICLE_PHASE_STEP;
  }
}
