/*
 * Moves a platform between its two turning points, draws it and takes the hero along. update
 * writes the screen position into the shared GameState.drawRect, and carryHero tests the hero's
 * feet against it, so it must run last.
 */
#include "enemies/brett.h"

#include "level/collision.h"
#include "player/pixels.h"
#include "player/player.h"
#include "shell/assets.h"
#include "shell/blit.h"
#include "shell/gamestate.h"

cBrett::cBrett(int startX, int startY) : x(startX), y(startY) {}

void cBrett::loadPictures() { GameState.brettPicture = loadImage("data/gfx/characters/brett.png"); }

void cBrett::carryHero() {
  cPlayer& hero = *GameState.hero;
  // Not while the hero rises in a jump, so he can jump off.
  if (hero.jumpCounter != JUMP_READY) return;
  const int footX = static_cast<int>(hero.x + BRETT_FOOT_OFFSET - GameState.scrollX);
  const int footY = static_cast<int>(hero.y + hero.height - GameState.scrollY);
  if (!pointInRect(GameState.drawRect, footX, footY)) return;
  hero.y = static_cast<float>(y - hero.height);
  hero.onPlatform = true;
  hero.vy = -1.0f;
  // Without these 10 pixels the platform's next 3-pixel step down would leave the feet above its
  // top edge, and the foot test would miss them.
  if (movingDown) hero.y += BRETT_SINK_CARRY;
}

void cBrett::update() {
  if (travel >= BRETT_STEPS && movingDown)
    movingDown = 0;
  else if (travel <= 0 && !movingDown)
    movingDown = 1;
  if (movingDown) {
    y += BRETT_SPEED;
    travel += 1;
  } else {
    y -= BRETT_SPEED;
    travel -= 1;
  }
  GameState.drawRect.x = screenCoord(x - GameState.scrollX);
  GameState.drawRect.y = screenCoord(y - GameState.scrollY);
  drawPicture(GameState.brettPicture, &GameState.drawRect);
  carryHero();
}
