/*
 * Sets up the ordinary walker on top of cEnemy: its box comes from the first walking picture, so
 * loadPictures must have run before one is built.
 */
#include "enemies/mumpel.h"

#include "shell/assets.h"
#include "shell/gamestate.h"

cMumpel::cMumpel(int startX, int startY) : cEnemy(startX, startY) {
  width = widthOf(GameState.mumpelPictures[0]);
  height = heightOf(GameState.mumpelPictures[0]);
  points = MUMPEL_POINTS;
}

void cMumpel::loadPictures() {
  GameState.mumpelPictures[0] = loadImage("data/gfx/characters/mumpel1.png");
  GameState.mumpelPictures[1] = loadImage("data/gfx/characters/mumpel2.png");
  GameState.mumpelPictures[2] = loadImage("data/gfx/characters/mumpel3.png");
}

void cMumpel::act() { hurtHeroOnContact(); }

void cMumpel::onStomp() { squash(1); }

// A nonzero deathTimer picks the squashed picture, whatever the frame.
void cMumpel::draw() { blit(GameState.mumpelPictures[deathTimer != 0 ? 2 : frame]); }
