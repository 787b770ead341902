/*
 * Runs a cannon and the single bullet it reuses for each shot. update draws the cannon, decides
 * whether to fire, then moves and draws the bullet; a falling bullet ends the frame there, and
 * otherwise the stomp test comes before the hurting contact. Both positions pass through the
 * shared GameState.drawRect, first for the cannon and then for the bullet.
 */
#include "enemies/cannon.h"

#include <cstdlib>

#include "items/scorepopups.h"
#include "level/collision.h"
#include "level/level.h"
#include "player/pixels.h"
#include "player/player.h"
#include "shell/assets.h"
#include "shell/blit.h"
#include "shell/gamestate.h"

cCannon::cCannon(int startX, int startY) : x(startX), y(startY) {}

void cCannon::loadPictures() {
  GameState.cannonPictures[0] = loadImage("data/gfx/characters/cannon.png");
  GameState.cannonPictures[1] = loadImage("data/gfx/characters/cannon_bulletr.png");
  GameState.cannonPictures[2] = loadImage("data/gfx/characters/cannon_bulletl.png");
}

void cCannon::fire() {
  bulletX = x;
  bulletY = y + BULLET_MUZZLE_Y;
  playSound(SND_CANNON, 1);
  // Aimed by direction only: a hero exactly at the cannon's x gets a bullet flying right.
  bulletSpeed = x > GameState.hero->x ? -BULLET_SPEED : BULLET_SPEED;
  bulletX += bulletSpeed <= 0 ? -BULLET_MUZZLE : BULLET_MUZZLE;
  // A random head start of 0 to 399 leaves 400 to 1 updates until the timer allows the next shot.
  fireTimer = std::rand() % CANNON_RELOAD;
}

// A stomped bullet drops; once below the screen it is pushed a screen away. True while falling.
bool cCannon::fall() {
  if (bulletFalling == 0) return false;
  bulletY += BULLET_FALL_SPEED;
  bulletFalling += 1;
  if (bulletY - GameState.scrollY >= GameState.screenH) {
    bulletFalling = 0;
    bulletX += GameState.screenW;
    // From 250 the timer needs 150 more updates to reach 400.
    fireTimer = CANNON_AFTER_STOMP;
  }
  return true;
}

bool cCannon::stompedByHero() const {
  const cPlayer& hero = *GameState.hero;
  const float feet = hero.y + hero.height;
  return bulletX <= hero.x + BULLET_STOMP_WIDTH && hero.x <= bulletX + BULLET_STOMP_WIDTH && bulletY <= feet &&
         feet <= bulletY + BULLET_STOMP_DEPTH;
}

void cCannon::update() {
  SDL_Rect& r = GameState.drawRect;
  r.x = screenCoord(x - GameState.scrollX);
  r.y = screenCoord(y - GameState.scrollY);
  r.w = CANNON_SIZE;
  r.h = CANNON_SIZE;
  onScreen = rectsOverlap(r, GameState.level->viewRect);
  drawPicture(GameState.cannonPictures[0], &r);
  fireTimer += 1;
  // The bullet's test box keeps the size the cannon's blit left.
  r.x = screenCoord(bulletX - GameState.scrollX);
  r.y = screenCoord(bulletY - GameState.scrollY);
  // A bullet still in view blocks the next shot, because fire moves that same bullet back to the
  // muzzle.
  if (onScreen && fireTimer >= CANNON_RELOAD && !rectsOverlap(r, GameState.level->viewRect)) fire();
  bulletX += bulletSpeed;
  drawPicture(GameState.cannonPictures[bulletSpeed < 0 ? 2 : 1], &r);
  if (fall()) return;
  if (stompedByHero()) {
    bulletFalling = 1;
    // Dividing 3 or -3 by 3 keeps the sign, which selects the left or right picture while the
    // bullet drops.
    bulletSpeed /= BULLET_SPEED;
    GameState.hero->vy = -10.0f;
    playSound(SND_STOMP, 1);
    GameState.popups->add(bulletX, bulletY, BULLET_POINTS);
    return;
  }
  if (rectsOverlap(GameState.hero->rect, r)) hitHero();
}
