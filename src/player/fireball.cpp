/*
 * Flies one fireball slot: launch arms a free slot, and update then carries it frame by frame
 * until a wall, the screen margin or a hit ends the flight. Within a frame the level is probed
 * first, then the position moves, and drawing comes before the hit test. Ending a flight only
 * clears active, which frees the slot for the next launch.
 */
#include "player/fireball.h"

#include "enemies/enemy.h"
#include "enemies/killerblume.h"
#include "enemies/mumpel.h"
#include "enemies/spiny.h"
#include "enemies/turtle.h"
#include "enemies/turtlefly.h"
#include "level/collision.h"
#include "level/level.h"
#include "shell/assets.h"
#include "shell/blit.h"
#include "shell/gamestate.h"

cFireball::cFireball() {
  pictures[0] = loadImage("data/gfx/fire1.png");
  pictures[1] = loadImage("data/gfx/fire2.png");
  pictures[2] = loadImage("data/gfx/fire3.png");
  pictures[3] = loadImage("data/gfx/fire4.png");
}

bool cFireball::launch(int startX, int startY, int direction) {
  if (active) return false;
  playSound(SND_FIREBALL, 1);
  x = startX;
  y = startY;
  active = true;
  // The direction passed in is already 3 or -3, so the speed is 3 * 3 = 9 pixels a frame.
  vx = static_cast<float>(direction * FIREBALL_SPEED_FACTOR);
  vy = FIREBALL_START_FALL;
  anim = 0;
  return true;
}

void cFireball::update() {
  if (!active) return;
  anim += FIREBALL_ANIMATION_STEP;
  if (anim >= FIREBALL_PICTURES) anim = 0;
  probeLevel();
  x = static_cast<int>(x + vx);
  y = static_cast<int>(y + vy);
  // The floor was probed before the move, so the bounce shows next frame, with vy at -5 + 0.5 =
  // -4.5.
  if (floorHit) vy = FIREBALL_BOUNCE;
  vy += FIREBALL_GRAVITY;
  rect.x = screenCoordinate(x, GameState.scrollX);
  rect.y = screenCoordinate(y, GameState.scrollY);
  // A fireball that ends here is still drawn and still hits in this frame.
  if (wallHit || rect.x < -FIREBALL_LEFT_MARGIN || rect.x > GameState.screenW + FIREBALL_RIGHT_MARGIN) active = false;
  SDL_Surface* picture = pictures[static_cast<int>(anim)];
  if (picture) drawPicture(picture, &rect);
  // Comes after the drawing because the blit is what gives rect its size.
  hitEnemies();
}

void cFireball::probeLevel() {
  const cLevel& level = *GameState.level;
  wallHit = level.solidAt(x + 20, y + 2) || level.solidAt(x, y + 2);
  floorHit = level.solidAt(x + 10, y + 20) != 0;
}

// Every enemy the fireball overlaps this frame is knocked out, not only the first.
template <class List>
void cFireball::knockOutOverlapping(List& list) {
  for (cEnemy* enemy : list) {
    if (!enemy->inPlay() || !rectsOverlap(enemy->rect, rect)) continue;
    enemy->knockOut();
    active = false;
  }
}

void cFireball::hitEnemies() {
  knockOutOverlapping(GameState.mumpels);
  knockOutOverlapping(GameState.turtleFlies);
  knockOutOverlapping(GameState.turtles);
  knockOutOverlapping(GameState.spinies);
  if (killPlantsTouching(rect)) active = false;
}
