// Drawing of the level: scenery or background picture, the visible cells, coins and the castle.
#include "level/collision.h"
#include "items/particles.h"
#include "level/level.h"
#include "player/player.h"
#include "shell/assets.h"
#include "shell/blit.h"
#include "shell/gamestate.h"

namespace {

constexpr int BACKGROUND_REPEAT = 640;  // the background picture repeats every 640 pixels
constexpr int FIRST_BUSH = 0;
constexpr int LAST_BUSH = 19;
constexpr int FIRST_CLOUD = 20;
constexpr int LAST_CLOUD = 39;
constexpr int CLOUD_PARALLAX = 3;  // clouds move at a third of the camera's speed
constexpr int BUSH_PARALLAX = 2;
constexpr int COIN_POINTS = 200;
constexpr int COINS_FOR_A_LIFE = 100;
constexpr int FLAG_OFFSET_X = 25;
constexpr int FLAG_OFFSET_Y = 40;
constexpr int FLAG_ZONE = 60;       // the hero's rect.x - 10 must lie left of castle x + 60
constexpr int FLAG_ZONE_SLACK = 10;
constexpr int CASTLE_FOOT = 40;     // feet within the castle's bottom 40 pixels do not trigger

// Draws through GameState.drawRect, which the blit leaves as the clipped area it covered.
void blitAt(SDL_Surface* picture, int x, int y) {
  if (!picture) return;
  GameState.drawRect.x = static_cast<Sint16>(x);
  GameState.drawRect.y = static_cast<Sint16>(y);
  drawPicture(picture, &GameState.drawRect);
}

}  // namespace

// Asked before the hero's camera moves: the two copies drawn from any offset in (-640, 0] (the
// camera never looks left of the level) leave no gap when the picture is 640 wide or wider.
bool cLevel::backgroundCoversScreen() const {
  const SDL_Surface* picture = textures[BACKGROUND_SLOT];
  if (!hasBackground || !picture || (picture->flags & (SDL_SRCCOLORKEY | SDL_SRCALPHA))) return false;
  const SDL_Surface* screen = GameState.screen;
  return picture->w >= BACKGROUND_REPEAT && picture->w + 1 >= screen->w && picture->h >= screen->h;
}

void cLevel::drawBackground() {
  if (hasBackground) {
    const int offset = -(GameState.scrollX / 2) % BACKGROUND_REPEAT;
    blitAt(textures[BACKGROUND_SLOT], offset, 0);
    blitAt(textures[BACKGROUND_SLOT], offset + BACKGROUND_REPEAT, 0);
    return;
  }
  drawScenery(FIRST_CLOUD, LAST_CLOUD, CLOUD_PARALLAX);
  drawScenery(FIRST_BUSH, LAST_BUSH, BUSH_PARALLAX);
}

void cLevel::drawScenery(int first, int last, int scrollDivisor) {
  for (int k = first; k <= last; ++k) {
    SDL_Surface* picture = textures[sceneryPicture[k]];
    if (!picture) continue;
    SDL_Rect rect = {static_cast<Sint16>(sceneryX[k] - GameState.scrollX / scrollDivisor),
                     static_cast<Sint16>(sceneryY[k] - GameState.scrollY), static_cast<Uint16>(picture->w),
                     static_cast<Uint16>(picture->h)};
    if (rectsOverlap(rect, viewRect)) blitAt(picture, rect.x, rect.y);
  }
}

void cLevel::drawTiles() {
  const int firstColumn = GameState.scrollX / TILE_SIZE;
  const int firstRow = GameState.scrollY / TILE_SIZE;
  coinFrame += COIN_FRAME_STEP;
  if (coinFrame > COIN_LAST_FRAME) coinFrame = COIN_FIRST_FRAME;
  for (int column = firstColumn; column < firstColumn + visibleColumns; ++column) {
    for (int row = firstRow; row < firstRow + visibleRows; ++row) {
      if (cellInGrid(column, row)) drawCell(column, row);
    }
  }
  if (castle.present) drawCastle();
}

// The coin first, then the tile or else the block over it; a touched coin is collected.
void cLevel::drawCell(int column, int row) {
  const int cell = column * LEVEL_ROWS + row;
  const int x = column * TILE_SIZE - GameState.scrollX;
  const int y = row * TILE_SIZE - GameState.scrollY;
  if (coinMarks[cell]) {
    blitAt(blockPictures[static_cast<int>(coinFrame)], x, y);
    if (rectsOverlap(GameState.drawRect, GameState.hero->rect)) collectCoin(column, row);
  }
  const int tile = tiles[cell];
  const int code = bonus[cell];
  if (tile != 0) {
    if (tile > 0 && tile < TEXTURE_SLOTS) blitAt(textures[tile], x, y);
  } else if (code > 0 && code < BLOCK_PICTURES) {
    blitAt(blockPictures[code], x, y);
  }
}

void cLevel::collectCoin(int column, int row) {
  coinMarks[column * LEVEL_ROWS + row] = 0;
  playSound(SND_COIN, 2);
  GameState.coins += 1;
  GameState.score += COIN_POINTS;
  GameState.particles->burst(column, row, 0, 0);
  if (GameState.coins >= COINS_FOR_A_LIFE) {
    GameState.lifes += 1;
    GameState.coins = 0;
    playSound(SND_ONE_UP, 1);
  }
}

void cLevel::drawCastle() {
  const SDL_Rect rect = {static_cast<Sint16>(castle.x - GameState.scrollX),
                         static_cast<Sint16>(castle.y - GameState.scrollY), CASTLE_WIDTH, CASTLE_HEIGHT};
  // Off screen: neither drawn nor able to trigger.
  if (!rectsOverlap(rect, viewRect)) return;
  const cPlayer& hero = *GameState.hero;
  // The hero must touch the flag end (the castle's first 70 pixels) with his feet above its foot.
  if (!levelDone && !entering && rectsOverlap(hero.rect, rect) && hero.rect.x - FLAG_ZONE_SLACK < rect.x + FLAG_ZONE &&
      hero.rect.y + hero.height < rect.y + CASTLE_HEIGHT - CASTLE_FOOT) {
    playSound(SND_FLAG, 2);
    completeLevel();
    return;
  }
  blitAt(castle.big ? bigCastlePicture : smallCastlePicture, rect.x, rect.y);
  if (!levelDone) {
    blitAt(flagPicture, castle.x - GameState.scrollX + FLAG_OFFSET_X, castle.y - GameState.scrollY + FLAG_OFFSET_Y);
  }
}
