/*
 * Throws the fragments of a broken brick and keeps them flying while they are within the level's
 * height. The spawn step fills the next ring group and adds the points, and the draw step moves
 * and paints in one pass, so flight speed depends on one draw per frame.
 */
#include "items/debris.h"

#include <cstdlib>

#include "level/level.h"
#include "shell/assets.h"
#include "shell/blit.h"
#include "shell/gamestate.h"

cDebris::cDebris() {
  pictures[0] = loadImage("data/gfx/bonus/cracked.png");
  pictures[1] = loadImage("data/gfx/bonus/cracked2.png");
}

void cDebris::spawn(int column, int row, int picture) {
  // The index runs 0, 10, 20, 30, 40; at 50 it wraps, so a sixth brick overwrites the oldest group
  // even in flight.
  if (ringIndex > DEBRIS_FRAGMENTS - DEBRIS_GROUP) ringIndex = 0;
  GameState.score += DEBRIS_POINTS;
  for (int i = ringIndex; i < ringIndex + DEBRIS_GROUP; ++i) {
    tFragment& fragment = fragments[i];
    fragment.x = static_cast<float>(column * TILE_SIZE);
    fragment.y = static_cast<float>(row * TILE_SIZE);
    if (std::rand() % 2 == 1)
      fragment.vx = static_cast<float>(2 + std::rand() % 3);
    else
      fragment.vx = static_cast<float>(-2 - std::rand() % 3);
    fragment.vy = static_cast<float>(-4 - std::rand() % 5);
    fragment.picture = picture;
  }
  ringIndex += DEBRIS_GROUP;
  playSound(SND_CRACK, 2);
}

void cDebris::draw() {
  for (tFragment& fragment : fragments) {
    // Unused slots have y 0 and are skipped here; a fragment that leaves the range stays where it
    // is until its slot is reused.
    if (!(fragment.y > 0 && fragment.y < LEVEL_HEIGHT)) continue;
    fragment.x += fragment.vx;
    fragment.y += fragment.vy;
    fragment.vy += DEBRIS_GRAVITY;
    SDL_Surface* picture = (fragment.picture >= 0 && fragment.picture < DEBRIS_PICTURES) ? pictures[fragment.picture] : nullptr;
    if (!picture) continue;
    drawRect.x = static_cast<Sint16>(static_cast<int>(fragment.x - GameState.scrollX));
    drawRect.y = static_cast<Sint16>(static_cast<int>(fragment.y - GameState.scrollY));
    drawPicture(picture, &drawRect);
  }
}
