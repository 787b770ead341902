/*
 * Sets up the big walker on top of cEnemy, sized by its first picture, so loadPictures must run
 * before one is built.
 */
#include "enemies/mumpelbig.h"

#include "shell/assets.h"
#include "shell/gamestate.h"

cMumpelBig::cMumpelBig(int startX, int startY) : cEnemy(startX, startY) {
  width = widthOf(GameState.mumpelBigPictures[0]);
  height = heightOf(GameState.mumpelBigPictures[0]);
  points = MUMPEL_BIG_POINTS;
}

void cMumpelBig::loadPictures() {
  GameState.mumpelBigPictures[0] = loadImage("data/gfx/characters/mumpelbig1.png");
  GameState.mumpelBigPictures[1] = loadImage("data/gfx/characters/mumpelbig2.png");
  GameState.mumpelBigPictures[2] = loadImage("data/gfx/characters/mumpelbig3.png");
}

void cMumpelBig::act() { hurtHeroOnContact(); }

// Passes 4 where the ordinary walker passes 1.
void cMumpelBig::onStomp() { squash(MUMPEL_BIG_SPRAYS); }

// Slot 2 is kept for the time after the stomp, while deathTimer is nonzero.
void cMumpelBig::draw() { blit(GameState.mumpelBigPictures[deathTimer != 0 ? 2 : frame]); }
