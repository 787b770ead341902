/*
 * Sets up the spiked walker on top of cEnemy, sized by its first picture, so loadPictures must run
 * before one is built.
 */
#include "enemies/spiny.h"

#include "player/player.h"
#include "shell/assets.h"
#include "shell/gamestate.h"

cSpiny::cSpiny(int startX, int startY) : cEnemy(startX, startY) {
  width = widthOf(GameState.spinyPictures[0]);
  height = heightOf(GameState.spinyPictures[0]);
  points = SPINY_POINTS;
}

void cSpiny::loadPictures() {
  GameState.spinyPictures[0] = loadImage("data/gfx/characters/spiny1.png");
  GameState.spinyPictures[1] = loadImage("data/gfx/characters/spiny2.png");
  GameState.spinyPictures[2] = loadImage("data/gfx/characters/spiny3.png");
  GameState.spinyPictures[3] = loadImage("data/gfx/characters/spiny4.png");
}

void cSpiny::act() { hurtHeroOnContact(); }

// Nothing here squashes the walker or bounces the hero: landing on it costs the hero a hit and
// leaves its own state alone.
void cSpiny::onStomp() { hitHero(); }

// Pictures 1 and 2 face left (also standing), 3 and 4 face right.
void cSpiny::draw() { blit(GameState.spinyPictures[(speed > 0 ? 2 : 0) + frame]); }
