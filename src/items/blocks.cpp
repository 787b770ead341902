// Bonus blocks hit from below: bricks break or bump, boxes give their content, and the bumped
// block jumps, knocking out the enemies and bouncing the items that stand on it.
#include "enemies/mumpel.h"
#include "enemies/spiny.h"
#include "enemies/turtle.h"
#include "items/debris.h"
#include "items/item.h"
#include "items/particles.h"
#include "level/level.h"
#include "player/player.h"
#include "shell/assets.h"
#include "shell/blit.h"
#include "shell/gamestate.h"

namespace {

enum BonusCode {
  BRICK = 1,
  MUSHROOM_BOX = 2,
  STAR_BOX = 3,
  LIFE_BOX = 4,
  USED_BOX = 7,
  BUMPING = 8,  // invisible and solid while its block is bumped
  BRICK_DARK = 14,
  HIDDEN_LIFE_BOX = 15,
  COIN_BOX = 16,
};

constexpr int HIT_COOLDOWN = 20;
constexpr int BUMP_FRAMES = 16;
constexpr int BUMP_TURN = 8;  // the block rises before this frame and sinks from it on
constexpr int BUMP_STEP = 2;
constexpr float ITEM_BUMP_SPEED = -3.0f;

int cellIndex(int column, int row) { return column * LEVEL_ROWS + row; }

// The first free item slot gets the item; with all five busy nothing comes out.
void releaseItem(int column, int row, int kind) {
  for (cItem* item : GameState.items) {
    if (item && !item->active) {
      item->spawn(column, row, kind);
      return;
    }
  }
}

void hitBrick(int column, int row, int code) {
  if (GameState.hero->power == 0) {
    bumpBlock(column, row);
    return;
  }
  GameState.level->bonus[cellIndex(column, row)] = 0;
  GameState.debris->spawn(column, row, code == BRICK_DARK ? 1 : 0);
}

void openBox(int column, int row, int kind, bool bumpBeforeItem) {
  GameState.bumpCooldown = HIT_COOLDOWN;
  GameState.level->bonus[cellIndex(column, row)] = USED_BOX;
  if (bumpBeforeItem) bumpBlock(column, row);
  releaseItem(column, row, kind);
  if (!bumpBeforeItem) bumpBlock(column, row);
  playSound(SND_TOCK, 2);
}

void openCoinBox(int column, int row) {
  GameState.level->bonus[cellIndex(column, row)] = USED_BOX;
  playSound(SND_COIN, 2);
  GameState.coins += 1;
  bumpBlock(column, row);
  GameState.particles->burst(column, row - 1, 0, -1);
}

bool onBumpedCell(int ex, int column) { return ex / TILE_SIZE == column || (ex + TILE_SIZE) / TILE_SIZE == column; }

void bounceItemsOn(int column, int row) {
  for (cItem* item : GameState.items) {
    if (!item) continue;
    const int ix = item->rect.x + GameState.scrollX;
    const int iy = item->rect.y + GameState.scrollY;
    const bool leftPart = ix / TILE_SIZE == column && (iy + 5) / TILE_SIZE == row - 1;
    const bool rightPart = (ix + TILE_SIZE) / TILE_SIZE == column && iy / TILE_SIZE == row - 1;
    if (!leftPart && !rightPart) continue;
    item->vy = ITEM_BUMP_SPEED;
    item->vx = -item->vx;
  }
}

// Whatever stands on the block is knocked out, even a flattened walker.
void knockOutEnemiesOn(int column, int row) {
  for (cMumpel* mumpel : GameState.mumpels)
    if (onBumpedCell(mumpel->x, column) && (mumpel->y + 10) / TILE_SIZE == row - 1) mumpel->knockOut();
  for (cTurtle* turtle : GameState.turtles)
    if (onBumpedCell(turtle->x, column) && turtle->y / TILE_SIZE == row - 2) turtle->knockOut();
  for (cSpiny* spiny : GameState.spinies)
    if (onBumpedCell(spiny->x, column) && (spiny->y + 10) / TILE_SIZE == row - 1) spiny->knockOut();
}

}  // namespace

void cLevel::headHit(int x1, int y1, int x2, int y2) {
  const int c1 = x1 / TILE_SIZE, r1 = y1 / TILE_SIZE;
  const int c2 = x2 / TILE_SIZE, r2 = y2 / TILE_SIZE;
  const int first = cellInGrid(c1, r1) ? bonus[cellIndex(c1, r1)] : 0;
  const int second = cellInGrid(c2, r2) ? bonus[cellIndex(c2, r2)] : 0;
  if (first + second == 0) return;
  // Both points in one cell hit it twice.
  hitBlock(c1, r1);
  hitBlock(c2, r2);
  GameState.hero->jumpCounter = JUMP_READY;
}

void hitBlock(int column, int row) {
  if (!cellInGrid(column, row)) return;
  const int code = GameState.level->bonus[cellIndex(column, row)];
  const int kindForForm = GameState.hero->power == 0 ? ITEM_MUSHROOM : ITEM_FLOWER;
  switch (code) {
    case BRICK:
    case BRICK_DARK: hitBrick(column, row, code); break;
    case MUSHROOM_BOX: openBox(column, row, kindForForm, true); break;
    case STAR_BOX: openBox(column, row, ITEM_STAR, false); break;
    case LIFE_BOX:
    case HIDDEN_LIFE_BOX: openBox(column, row, ITEM_LIFE, false); break;
    case COIN_BOX: openCoinBox(column, row); break;
    case USED_BOX:
      GameState.bumpCooldown = HIT_COOLDOWN;
      playSound(SND_TOCK, 1);
      break;
    default: break;
  }
}

void bumpBlock(int column, int row) {
  if (GameState.bumpCounter < BUMP_FRAMES || !cellInGrid(column, row)) return;
  int& cell = GameState.level->bonus[cellIndex(column, row)];
  GameState.bumpCounter = 0;
  GameState.bumpColumn = column;
  GameState.bumpRow = row;
  GameState.bumpX = column * TILE_SIZE;
  GameState.bumpY = row * TILE_SIZE;
  GameState.bumpCode = cell;
  cell = BUMPING;
  bounceItemsOn(column, row);
  knockOutEnemiesOn(column, row);
}

void drawBump() {
  if (GameState.bumpCounter >= BUMP_FRAMES) return;
  const int n = ++GameState.bumpCounter;
  GameState.bumpY += n < BUMP_TURN ? -BUMP_STEP : BUMP_STEP;
  const int code = GameState.bumpCode;
  SDL_Surface* picture = (code > 0 && code < BLOCK_PICTURES) ? GameState.level->blockPictures[code] : nullptr;
  if (picture) {
    GameState.drawRect.x = static_cast<Sint16>(GameState.bumpX - GameState.scrollX);
    GameState.drawRect.y = static_cast<Sint16>(GameState.bumpY - GameState.scrollY);
    drawPicture(picture, &GameState.drawRect);
  }
  if (n != BUMP_FRAMES) return;
  // A level loaded during the bump has its own block in that cell; leave it alone.
  int& cell = GameState.level->bonus[cellIndex(GameState.bumpColumn, GameState.bumpRow)];
  if (cell == BUMPING) cell = code;
}
