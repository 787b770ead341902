/*
 * Runs the turtle as one object with three states, told apart by shellTimer and speed: timer 0
 * walks, timer set with speed 0 rests, timer set with any other speed slides. A stomp or a kick
 * changes those two values, and act reads them each frame to choose between waiting, knocking out
 * others and hurting the hero.
 */
#include "enemies/turtle.h"

#include "enemies/mumpel.h"
#include "enemies/spiny.h"
#include "enemies/turtlefly.h"
#include "items/scorepopups.h"
#include "level/collision.h"
#include "player/player.h"
#include "shell/assets.h"
#include "shell/gamestate.h"

namespace {

const char* const PICTURE_FILES[TURTLE_PICTURES] = {
    "data/gfx/characters/turtle/flyl2.png",    "data/gfx/characters/turtle/flyl1.png",
    "data/gfx/characters/turtle/flyr2.png",    "data/gfx/characters/turtle/flyr1.png",
    "data/gfx/characters/turtle/turtlel1.png", "data/gfx/characters/turtle/turtlel2.png",
    "data/gfx/characters/turtle/turtler1.png", "data/gfx/characters/turtle/turtler2.png",
    "data/gfx/characters/turtle/shell1.png",   "data/gfx/characters/turtle/shell2.png",
    "data/gfx/characters/turtle/shell3.png",   "data/gfx/characters/turtle/shell4.png",
};

SDL_Surface* picture(int slot) { return GameState.turtlePictures[slot]; }

}  // namespace

cTurtle::cTurtle(int startX, int startY) : cEnemy(startX, startY) {
  width = widthOf(picture(TURTLE_LEFT)) - TURTLE_SIZE_TRIM;
  height = heightOf(picture(TURTLE_LEFT));
  points = TURTLE_POINTS;
}

void cTurtle::loadPictures() {
  for (int slot = 0; slot < TURTLE_PICTURES; ++slot) GameState.turtlePictures[slot] = loadImage(PICTURE_FILES[slot]);
}

// The state is asked again after rest, so a shell that wakes in this very call hurts a touching
// hero instead of being kicked.
void cTurtle::act() {
  if (knockedOut) return;
  if (isRestingShell()) {
    rest();
  } else if (isShell()) {
    knockOutWhatItHits();
  }
  if (heroAtRight()) {
    if (isRestingShell())
      kick(-1);
    else
      hitHero();
  } else if (heroAtLeft()) {
    if (isRestingShell())
      kick(1);
    else
      hitHero();
  }
}

void cTurtle::rest() {
  // The count stops at 1, not 0, because 0 already means walking: from 500 the turtle wakes on the
  // 499th resting frame.
  if (--shellTimer != 1) return;
  height = heightOf(picture(TURTLE_LEFT));
  // The walking picture is taller than the shell, so the top moves up by the difference and the
  // turtle does not grow into the floor.
  y += heightOf(picture(SHELL)) - heightOf(picture(TURTLE_LEFT));
  speed = ENEMY_START_SPEED;
  shellTimer = 0;
}

void cTurtle::knockOutWhatItHits() {
  for (cMumpel* mumpel : GameState.mumpels)
    if (mumpel->deathTimer == 0 && rectsOverlap(mumpel->rect, rect)) mumpel->knockOut();
  // Other turtles and flying turtles are told from this shell by their screen x.
  for (cTurtle* turtle : GameState.turtles)
    if (!turtle->knockedOut && turtle->rect.x != rect.x && rectsOverlap(turtle->rect, rect)) turtle->knockOut();
  for (cTurtleFly* flier : GameState.turtleFlies)
    if (!flier->removed && flier->rect.x != rect.x && rectsOverlap(flier->rect, rect)) flier->knockOut();
  for (cSpiny* spiny : GameState.spinies)
    if (!spiny->knockedOut && rectsOverlap(spiny->rect, rect)) spiny->knockOut();
}

// Direction is -1 for left and 1 for right. A moving shell hurts a hero it touches, so the 25
// pixel step opens a gap first.
void cTurtle::kick(int direction) {
  y -= SHELL_KICK_LIFT;
  x += direction * SHELL_KICK_STEP;
  speed = direction * SHELL_SPEED;
  GameState.popups->add(x, y, SHELL_KICK_POINTS);
  playSound(SND_KICK, 1);
}

void cTurtle::onStomp() {
  // Read before timer and speed change, as both define a resting shell.
  const bool wasResting = isRestingShell();
  GameState.hero->vy = STOMP_BOUNCE;
  playSound(SND_STOMP_TURTLE, 1);
  shellTimer = SHELL_TIME;
  GameState.popups->add(x, y, TURTLE_STOMP_POINTS);
  height = heightOf(picture(SHELL)) - SHELL_HEIGHT_TRIM;
  // A stomp stops whatever moves and sends a resting shell sliding right.
  speed = wasResting ? SHELL_SPEED : 0;
}

void cTurtle::draw() {
  if (isShell())
    blit(picture(SHELL + frame));
  else
    blit(picture((speed < 0 ? TURTLE_LEFT : TURTLE_RIGHT) + frame));
}
