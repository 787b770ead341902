/*
 * Steps a walker through one frame and offers the tests and effects its kinds share. probeLevel
 * sets the ground and wall flags that turning and falling then use; the hooks onStomp and act run
 * between these steps and may end in another level, so update checks for that after each. rect is
 * refreshed only just before drawing, so earlier steps see the previous frame's box.
 */
#include "enemies/enemy.h"

#include <climits>

#include "enemies/turtle.h"
#include "items/scorepopups.h"
#include "level/collision.h"
#include "level/level.h"
#include "player/blood.h"
#include "player/player.h"
#include "shell/assets.h"
#include "shell/blit.h"
#include "shell/gamestate.h"

Sint16 screenCoordinate(int levelPixel, int scroll) {
  const int position = levelPixel - scroll;
  if (position < SHRT_MIN) return SHRT_MIN;
  if (position > SHRT_MAX) return SHRT_MAX;
  return static_cast<Sint16>(position);
}

cEnemy::cEnemy(int startX, int startY) : x(startX), y(startY) {}

void cEnemy::update() {
  if (removed) return;
  // A hurt hero may die at the castle, whose next level deletes this enemy: nothing of it is
  // touched after such a call.
  const unsigned loads = GameState.levelLoads;
  if (deathTimer > 0) {
    // squash starts the timer at 1, so removal comes on the 1999th update after it.
    if (++deathTimer >= ENEMY_SQUASHED_FRAMES) removed = true;
  } else {
    probeLevel();
    if (knockedOut) {
      // Cleared probes let a knocked-out enemy drop through floors and keep its direction at
      // walls.
      onGround = wallLeft = wallRight = false;
      if (rect.y >= GameState.screenH) removed = true;
    } else if (heroStomps()) {
      onStomp();
      if (levelReplacedSince(loads)) return;
    }
    if (wallLeft || wallRight) speed = -speed;
    fall();
    x += speed;
    act();
    if (levelReplacedSince(loads)) return;
    bounceOffShells();
    animate();
  }
  rect.x = screenCoordinate(x, GameState.scrollX);
  rect.y = screenCoordinate(y, GameState.scrollY);
  draw();
}

void cEnemy::probeLevel() {
  const cLevel& level = *GameState.level;
  const int feet = y + height + 3;
  onGround = level.solidAt(x + width - 3, feet) || level.solidAt(x + 3, feet);
  // Two heights are probed on each side: for a height of 40 they lie 32 and 10 pixels below the
  // top.
  const int low = static_cast<int>(y + height / 1.25);
  const int high = y + height / 4;
  wallLeft = level.solidAt(x - 1, low) || level.solidAt(x - 1, high);
  wallRight = level.solidAt(x + width + 1, low) || level.solidAt(x + width + 1, high);
}

bool cEnemy::heroStomps() const {
  const cPlayer& hero = *GameState.hero;
  const float feet = hero.y + hero.height;
  return x <= hero.x + STOMP_REACH && hero.x <= x + width && y <= feet && feet <= y + height / 2;
}

void cEnemy::fall() {
  if (onGround) {
    fallSpeed = 0;
    return;
  }
  // The position moves with the old speed before gravity adds to it.
  y = static_cast<int>(y + fallSpeed);
  if (fallSpeed < ENEMY_MAX_FALL_SPEED) fallSpeed += ENEMY_GRAVITY;
}

void cEnemy::bounceOffShells() {
  for (cTurtle* shell : GameState.turtles) {
    // A turtle skips itself by its own screen x.
    if (shell->removed || shell->shellTimer == 0 || shell->rect.x == rect.x) continue;
    if (!rectsOverlap(shell->rect, rect)) continue;
    speed = -speed;
    // Twice the new speed undoes the step already taken and adds one away: from 100 at speed -2
    // the enemy reached 98 and now goes to 102.
    x += 2 * speed;
  }
}

void cEnemy::animate() {
  if (++frameCounter < ENEMY_ANIMATION_FRAMES) return;
  frameCounter = 0;
  frame = 1 - frame;
}

bool cEnemy::heroAtLeft() const {
  const cPlayer& hero = *GameState.hero;
  // Both side tests need the hero to overlap the enemy's lower half; for a top of 100 and a height
  // of 40 that is 120 to 140.
  if (!(y + height / 2 <= hero.y + hero.height && hero.y <= y + height)) return false;
  const float rightEdge = hero.x + HERO_WIDTH;
  return x <= rightEdge && rightEdge <= x + width / 2;
}

bool cEnemy::heroAtRight() const {
  const cPlayer& hero = *GameState.hero;
  if (!(y + height / 2 <= hero.y + hero.height && hero.y <= y + height)) return false;
  return x + width / 2 <= hero.x && hero.x <= x + width;
}

void cEnemy::knockOut() {
  y -= ENEMY_KNOCKOUT_LIFT;
  knockedOut = true;
  GameState.popups->add(x, y, points);
  playSound(SND_KICK, 2);
  GameState.bloodDrops->spray(x, y);
}

void cEnemy::hurtHeroOnContact() {
  if (knockedOut) return;
  if (heroAtRight() || heroAtLeft()) hitHero();
}

void cEnemy::squash(int sprays) {
  deathTimer = 1;
  GameState.hero->vy = STOMP_BOUNCE;
  playSound(SND_STOMP, 1);
  GameState.popups->add(x, y, points);
  for (int i = 0; i < sprays; ++i) GameState.bloodDrops->spray(x, y);
}

void cEnemy::blit(SDL_Surface* picture) {
  if (!picture) return;
  drawPicture(picture, &rect);
}
