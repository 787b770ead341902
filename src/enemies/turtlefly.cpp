/*
 * Runs the flying turtle's hops on top of cEnemy and turns a stomped flier into a cTurtle. It
 * draws from the turtle's picture table, so cTurtle::loadPictures must run first.
 */
#include "enemies/turtlefly.h"

#include "enemies/turtle.h"
#include "items/scorepopups.h"
#include "level/level.h"
#include "player/player.h"
#include "shell/assets.h"
#include "shell/gamestate.h"

cTurtleFly::cTurtleFly(int startX, int startY) : cEnemy(startX, startY) {
  width = widthOf(GameState.turtlePictures[FLY_LEFT]) - TURTLE_SIZE_TRIM;
  height = heightOf(GameState.turtlePictures[FLY_LEFT]);
  points = TURTLE_FLY_POINTS;
}

bool cTurtleFly::ceilingAbove() const {
  const cLevel& level = *GameState.level;
  return level.solidAt(x + width - 3, y) || level.solidAt(x + 3, y);
}

void cTurtleFly::act() {
  if (knockedOut) return;
  if (ceilingAbove()) {
    liftCounter = LIFT_CUT;
    // Otherwise the ground check below would set the counter back to 0 and restart the push.
    onGround = false;
  }
  if (liftCounter < LIFT_FRAMES) {
    y -= LIFT_STEP;
    fallSpeed = LIFT_SPEED;
    ++liftCounter;
  }
  // Comes after the push, so a landing starts the next 15 frame push one frame later.
  if (onGround) liftCounter = 0;
  hurtHeroOnContact();
}

void cTurtleFly::onStomp() {
  GameState.hero->vy = STOMP_BOUNCE;
  playSound(SND_STOMP_TURTLE, 1);
  GameState.popups->add(x, y, TURTLE_FLY_STOMP_POINTS);
  removed = true;
  // With the turtle list full the flier is simply gone.
  if (GameState.turtles.full()) return;
  // Made only once the list is known to have room.
  cTurtle* walker = new cTurtle(x, y);
  walker->speed = speed;
  GameState.turtles.add(walker);
}

void cTurtleFly::draw() { blit(GameState.turtlePictures[(speed < 0 ? FLY_LEFT : FLY_RIGHT) + frame]); }
