#include "enemies/graxor.h"

#include <cstdlib>

#include "items/debris.h"
#include "level/collision.h"
#include "level/level.h"
#include "player/pixels.h"
#include "player/player.h"
#include "shell/assets.h"
#include "shell/blit.h"
#include "shell/gamestate.h"

namespace {

const char* const BOSS_SONGS[3] = {"graxor3.mid", "graxor1.mid", "graxor2.mid"};

// Cells outside the grid are left alone: a boss written near the level's edge builds what fits.
void setTile(int column, int row, int value) {
  if (cellInGrid(column, row)) GameState.level->tiles[column * LEVEL_ROWS + row] = value;
}

void setBonus(int column, int row, int value) {
  if (cellInGrid(column, row)) GameState.level->bonus[column * LEVEL_ROWS + row] = value;
}

int widthOf(const SDL_Surface* picture) { return picture ? picture->w : 0; }
int heightOf(const SDL_Surface* picture) { return picture ? picture->h : 0; }

}  // namespace

cGraxor::cGraxor(int startColumn, int startRow, int count)
    : column(startColumn), row(startRow), hammerCount(count) {
  // The record holds 30 hammers; the level reader limits the count too.
  if (hammerCount < 0) hammerCount = 0;
  if (hammerCount > GRAXOR_HAMMER_SLOTS) hammerCount = GRAXOR_HAMMER_SLOTS;
  buildBridge();
  bossPictures[0] = loadImage("data/gfx/characters/graxor1.png");
  bossPictures[1] = loadImage("data/gfx/characters/graxor2.png");
  firePictures[0] = loadImage("data/gfx/bonus/fire1.png");
  firePictures[1] = loadImage("data/gfx/bonus/fire2.png");
  hammerPictures[0] = loadImage("data/gfx/characters/hammer1.png");
  hammerPictures[1] = loadImage("data/gfx/characters/hammer2.png");
  hammerPictures[2] = loadImage("data/gfx/characters/hammer3.png");
  hammerPictures[3] = loadImage("data/gfx/characters/hammer4.png");
  width = widthOf(bossPictures[0]);
  height = heightOf(bossPictures[0]);
  x = column * TILE_SIZE + GRAXOR_START_OFFSET;
  y = row * TILE_SIZE;
  targetX = x;
  for (tHammer& hammer : hammers) hammer = {0.0f, HAMMER_PARKED_Y, 0.0f, 0.0f};
}

cGraxor::~cGraxor() {
  for (SDL_Surface* picture : bossPictures) SDL_FreeSurface(picture);
  for (SDL_Surface* picture : firePictures) SDL_FreeSurface(picture);
  for (SDL_Surface* picture : hammerPictures) SDL_FreeSurface(picture);
}

void cGraxor::buildBridge() {
  for (int c = column; c < column + GRAXOR_BRIDGE_COLUMNS; ++c) {
    setTile(c, row + 3, 0);
    setBonus(c, row + 3, BONUS_BRIDGE);
    setTile(c, row - 2, 0);
    setBonus(c, row - 2, 0);
  }
  const int axeColumn = column + GRAXOR_BRIDGE_COLUMNS - 1;
  setBonus(axeColumn, row + 1, BONUS_AXE);
  setBonus(axeColumn, row + 2, BONUS_INVISIBLE);
  const int barrierColumn = column + GRAXOR_BRIDGE_COLUMNS;
  for (int r = row - 1; r <= row + 2; ++r) setBonus(barrierColumn, r, BONUS_BARRIER);
  setBonus(barrierColumn, row + 3, BONUS_BRIDGE);
}

bool cGraxor::heroTouches(const SDL_Rect& r) const { return rectsOverlap(GameState.hero->rect, r); }

void cGraxor::moveFire() {
  if (!fireActive) return;
  animPhase += GRAXOR_ANIM_STEP;
  fireX -= GRAXOR_FIRE_SPEED;
  rect.x = screenCoord(fireX - GameState.scrollX);
  rect.y = screenCoord(fireY - GameState.scrollY);
  drawPicture(firePictures[static_cast<int>(animPhase) % 2], &rect);
  if (heroTouches(rect)) hitHero();
}

// Wakes for good once the hero comes within 3000 pixels; true while he is that close.
bool cGraxor::awake() {
  if (!(x - GRAXOR_WAKE_DISTANCE < GameState.hero->x)) return false;
  fireActive = true;
  return true;
}

// A new breath starts at the view's right edge once the last one has left the view.
void cGraxor::launchFire() {
  if (!(x - GRAXOR_FIRE_DISTANCE > GameState.hero->x)) return;
  if (rectsOverlap(rect, GameState.level->viewRect)) return;
  fireX = GameState.scrollX + GameState.screenW - 1;
  fireY = static_cast<int>(static_cast<float>(std::rand() % 100) + GameState.hero->y - 40.0f);
  if (!musicStarted) {
    musicStarted = true;
    playMusic(BOSS_SONGS[std::rand() % 3]);
  }
}

void cGraxor::fallAndWander() {
  const cLevel& level = *GameState.level;
  onGround = level.solidAt(x + width - 3, y + height + 3) != 0 || level.solidAt(x + 3, y + height + 3) != 0;
  if (!onGround) y += GRAXOR_FALL_SPEED;
  if (targetX == x) targetX = std::rand() % GRAXOR_WANDER_RANGE + column * TILE_SIZE;
  x += targetX < x ? -1 : 1;
}

void cGraxor::throwHammers() {
  tHammer& next = hammers[nextHammer];
  // The screen width, not its height: a slot is free once it has fallen that far below the view's top.
  if (next.y - GameState.scrollY > GameState.screenW) {
    next = {static_cast<float>(x), static_cast<float>(y), HAMMER_THROW_VX, HAMMER_THROW_VY};
  }
  if (std::rand() % (HAMMER_ODDS - hammerCount) == 0) {
    nextHammer += 1;
    if (nextHammer == hammerCount) nextHammer = 0;
  }
}

void cGraxor::moveHammers() {
  SDL_Rect& r = GameState.drawRect;
  SDL_Surface* picture = hammerPictures[static_cast<int>(animPhase) % HAMMER_PICTURES];
  const unsigned loads = GameState.levelLoads;
  for (int i = 0; i < hammerCount && !levelReplacedSince(loads); ++i) {
    tHammer& hammer = hammers[i];
    if (hammer.vy < HAMMER_MAX_FALL) hammer.vy += HAMMER_GRAVITY;
    hammer.x += hammer.vx;
    hammer.y += hammer.vy;
    r.x = screenCoord(static_cast<int>(hammer.x - GameState.scrollX));
    r.y = screenCoord(static_cast<int>(hammer.y - GameState.scrollY));
    drawPicture(picture, &r);
    if (heroTouches(r)) hitHero();
  }
}

// Rises 5 pixels a frame from frame 151 to 180 of the cycle; the next cycle starts 0 to 49 frames late.
void cGraxor::jump() {
  jumpTimer += 1;
  if (defeatCounter != 0 || jumpTimer <= GRAXOR_JUMP_START) return;
  y -= GRAXOR_JUMP_RISE;
  if (jumpTimer == GRAXOR_JUMP_END) jumpTimer = -(std::rand() % 50);
}

void cGraxor::draw() {
  rect.x = screenCoord(x - GameState.scrollX);
  rect.y = screenCoord(y - GameState.scrollY);
  drawPicture(bossPictures[static_cast<int>(animPhase) % 2], &rect);
  if (heroTouches(rect)) hitHero();
}

// The axe zone is tested on the hero's top-left corner, with real divisions.
void cGraxor::checkAxe() {
  if (defeatCounter != 0) return;
  const float heroColumn = GameState.hero->x / TILE_SIZE;
  const float heroRow = GameState.hero->y / TILE_SIZE;
  if (!(column + GRAXOR_BRIDGE_COLUMNS <= heroColumn + 2)) return;
  if (!(row - 1 <= heroRow && heroRow <= row)) return;
  const int axeColumn = column + GRAXOR_BRIDGE_COLUMNS - 1;
  setBonus(axeColumn, row + 1, 0);
  setBonus(axeColumn, row + 2, BONUS_BRIDGE);
  playSound(SND_GRAXOR_FALL, 0);
  playMusic("reggae.mid");
  collapsing = true;
}

void cGraxor::collapse() {
  if (!collapsing) return;
  defeatCounter += 1;
  const int bridgeRow = row + 3;
  const int textures = GameState.level->textureCount - 1;
  for (int c = column; c < column + GRAXOR_BRIDGE_COLUMNS; ++c) {
    // A level without textures shows the bridge as empty tiles while it shakes.
    setTile(c, bridgeRow, textures > 0 ? std::rand() % textures : 0);
    setBonus(c, bridgeRow, 0);
  }
  if (defeatCounter < GRAXOR_COLLAPSE_FRAMES) return;
  for (int c = column; c < column + GRAXOR_BRIDGE_COLUMNS; ++c) {
    setTile(c, bridgeRow, 0);
    setBonus(c, bridgeRow, 0);
    if (c % 2 != 0 && cellInGrid(c, bridgeRow)) GameState.debris->spawn(c, bridgeRow, 0);
  }
  const int barrierColumn = column + GRAXOR_BRIDGE_COLUMNS;
  for (int r = row - 1; r <= row + 2; ++r) setBonus(barrierColumn, r, 0);
  collapsing = false;
}

// Each hit on the hero may end in the next level (a death at the castle), which deletes the boss.
void cGraxor::update() {
  const unsigned loads = GameState.levelLoads;
  moveFire();
  if (levelReplacedSince(loads) || !awake()) return;
  launchFire();
  fallAndWander();
  if (hammerCount > 0) {
    throwHammers();
    moveHammers();
    if (levelReplacedSince(loads)) return;
  }
  jump();
  draw();
  if (levelReplacedSince(loads)) return;
  checkAxe();
  collapse();
}
