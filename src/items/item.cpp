/*
 * Runs one item slot from its box to the hero. After spawn, update lifts the item for the rise
 * frames without any level probes or hero test; from then on each frame probes the level, moves
 * the item and checks for the hero's touch. The flags set by the probes are what the move relies
 * on, so that order must stay.
 */
#include "items/item.h"

#include <SDL_mixer.h>

#include <cstdlib>

#include "enemies/enemy.h"
#include "items/scorepopups.h"
#include "level/collision.h"
#include "level/level.h"
#include "player/player.h"
#include "shell/assets.h"
#include "shell/blit.h"
#include "shell/gamestate.h"

cItem::cItem() {
  pictures[ITEM_MUSHROOM] = loadImage("data/gfx/bonus/pilz.png");
  pictures[ITEM_FLOWER] = loadImage("data/gfx/bonus/blume.png");
  pictures[ITEM_STAR] = loadImage("data/gfx/bonus/stern.png");
  pictures[ITEM_LIFE] = loadImage("data/gfx/bonus/life.png");
}

void cItem::spawn(int column, int row, int itemKind) {
  x = static_cast<float>(column * TILE_SIZE);
  // Starts 5 pixels above the cell's top; the 35 rise frames of one pixel add up to 40.
  y = static_cast<float>(row * TILE_SIZE - 5);
  kind = itemKind;
  vx = (std::rand() % 2 == 0) ? ITEM_WALK_SPEED : -ITEM_WALK_SPEED;
  if (kind == ITEM_FLOWER) vx = 0;  // flowers never move sideways
  vy = 0;
  riseCounter = 0;
  active = true;
  playSound(SND_OUTPUT, 1);
}

void cItem::update() {
  if (!active) return;
  // Only the position is set here, before the move, so the touch test and the picture both use the
  // place where the frame began.
  rect.x = screenCoordinate(static_cast<int>(x), GameState.scrollX);
  rect.y = screenCoordinate(static_cast<int>(y), GameState.scrollY);
  if (riseCounter < ITEM_RISE_FRAMES) {
    y -= 1;
    ++riseCounter;
  } else {
    probeLevel();
    move();
    if (rectsOverlap(rect, GameState.hero->rect)) {
      giveToHero();
      active = false;
      return;
    }
  }
  if (pictures[kind]) drawPicture(pictures[kind], &rect);
}

void cItem::probeLevel() {
  const cLevel& level = *GameState.level;
  auto solid = [&level](float px, float py) { return level.solidAt(static_cast<int>(px), static_cast<int>(py)) != 0; };
  onGround = solid(x + 10, y + ITEM_SIZE) || solid(x + 30, y + ITEM_SIZE);
  blockedLeft = solid(x, y + 35);
  blockedRight = solid(x + ITEM_SIZE, y + 35);
  headBlocked = solid(x + 20, y - 5);
  // Turning before the move makes this frame's step already lead away from the wall.
  if (blockedLeft || blockedRight) vx = -vx;
}

void cItem::move() {
  // While thrown up, the ground is ignored, otherwise the item could not lift off. A bump speed of
  // -3.0 with 0.1 drag takes about 30 frames to fade.
  if (vy < 0) {
    vy += ITEM_BOUNCE_DRAG;
  } else if (onGround) {
    vy = 0;
  } else {
    // A falling item moves by vy here and once more below.
    y += vy;
    if (vy < ITEM_MAX_FALL_SPEED) vy += ITEM_GRAVITY;
  }
  x += vx;
  if (!(vy < 0 && headBlocked)) y += vy;
}

void cItem::giveToHero() {
  cPlayer& hero = *GameState.hero;
  switch (kind) {
    case ITEM_MUSHROOM:
      hero.setPower(1);
      break;
    case ITEM_FLOWER:
      if (hero.power == 2) {
        GameState.popups->add(static_cast<int>(x), static_cast<int>(y), FLOWER_BONUS_POINTS);
        playSound(SND_KICK, 1);
      } else {
        hero.setPower(2);
      }
      break;
    case ITEM_STAR:
      // Added to the time left, so a second star prolongs the first.
      hero.starTimer += STAR_FRAMES;
      if (GameState.soundMode == 2 && GameState.starMusic) Mix_PlayMusic(GameState.starMusic, -1);
      break;
    case ITEM_LIFE:
      playSound(SND_ONE_UP, 1);
      GameState.lifes += 1;
      GameState.popups->add(static_cast<int>(x), static_cast<int>(y), 0);  // shows "1-UP"
      break;
    default:
      break;
  }
}
