/*
 * Keeps a fixed pool of blood drops that spray and sprayOne relaunch in ring order, overwriting
 * earlier ones. Each update moves and paints the flying drops in one pass; once a drop's head
 * enters a cell that is not free, it sticks, and from then on only the head is painted.
 */
#include "player/blood.h"

#include <cstdlib>

#include "level/level.h"
#include "player/pixels.h"
#include "shell/gamestate.h"

namespace {

// Truncates toward zero; a drop that has fallen absurdly far stays a finite pixel position.
int toPixel(float v) {
  // Converting a float beyond int's range is undefined, so the value is clamped before the cast.
  constexpr float LIMIT = 1.0e9f;
  if (v > LIMIT) return static_cast<int>(LIMIT);
  if (v < -LIMIT) return -static_cast<int>(LIMIT);
  return static_cast<int>(v);
}

}  // namespace

cBlood::cBlood() { clear(); }

void cBlood::clear() {
  for (tBloodDrop& drop : drops) {
    for (int k = 0; k < BLOOD_TRAIL; ++k) {
      drop.trailX[k] = 0.0f;
      drop.trailY[k] = 0.0f;
    }
    drop.vx = 0.0f;
    drop.vy = 0.0f;
    drop.trailIndex = 1;
    drop.stuck = true;
  }
  ringIndex = 0;
}

void cBlood::launch(tBloodDrop& drop, int x, int y) {
  // Separate statements keep the order of the random draws fixed.
  drop.trailX[0] = static_cast<float>(x + std::rand() % 40);
  drop.trailY[0] = static_cast<float>(y + std::rand() % 40);
  // Sideways speed runs from -2.5 to just under 2.5 pixels per update: a draw of 3000 gives 1000 /
  // 800 = 1.25.
  drop.vx = static_cast<float>(std::rand() % 4000 - 2000) / 800.0f;
  drop.vy = -static_cast<float>(std::rand() % 2000) / 200.0f;
  drop.stuck = false;
  drop.trailIndex = 1;
}

void cBlood::spray(int x, int y) {
  // A spray never wraps in the middle: the ring restarts before a batch would run past its end.
  if (ringIndex > BLOOD_DROPS - BLOOD_SPRAY) ringIndex = 0;
  for (int i = 0; i < BLOOD_SPRAY; ++i) launch(drops[ringIndex + i], x, y);
  ringIndex += BLOOD_SPRAY;
}

void cBlood::sprayOne(int x, int y) {
  // The index can rest at BLOOD_DROPS after the last slot is used, so it wraps before indexing.
  if (ringIndex >= BLOOD_DROPS) ringIndex = 0;
  launch(drops[ringIndex], x, y);
  ringIndex += 1;
}

void cBlood::paintPoint(const tBloodDrop& drop, int k) {
  const int px = toPixel(drop.trailX[k]) - GameState.scrollX;
  const int py = toPixel(drop.trailY[k]) - GameState.scrollY;
  putPixel(GameState.screen, px, py, BLOOD_COLOR);
  putPixel(GameState.screen, px + 1, py, BLOOD_COLOR);
  putPixel(GameState.screen, px, py + 1, BLOOD_COLOR);
}

void cBlood::move(tBloodDrop& drop) {
  drop.trailX[0] += drop.vx;
  drop.trailY[0] += drop.vy;
  drop.vy += BLOOD_GRAVITY;
  for (int k = 0; k < BLOOD_TRAIL; ++k) paintPoint(drop, k);
  // Slot 0 is the head; past positions cycle through slots 1 to BLOOD_TRAIL - 1, so the index
  // wraps to 1.
  drop.trailX[drop.trailIndex] = drop.trailX[0];
  drop.trailY[drop.trailIndex] = drop.trailY[0];
  if (++drop.trailIndex == BLOOD_TRAIL) drop.trailIndex = 1;
  if (GameState.level->solidAt(toPixel(drop.trailX[0]), toPixel(drop.trailY[0])) != 0) {
    for (int k = 1; k < BLOOD_TRAIL; ++k) drop.trailY[k] = 0.0f;
    drop.stuck = true;
  }
}

void cBlood::update() {
  // With blood off, drops also stop moving.
  if (!GameState.blood) return;
  SDL_LockSurface(GameState.screen);
  for (tBloodDrop& drop : drops) {
    if (drop.stuck)
      paintPoint(drop, 0);
    else
      move(drop);
  }
  SDL_UnlockSurface(GameState.screen);
}
