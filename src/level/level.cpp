/*
 * Loads a level file into the tile, bonus and coin grids and tears down the level before it. The
 * entry point is create: it places the scenery, empties the old level, has the file parsed line by
 * line, then puts the hero at a start entry and plays the transition or pipe entry. Parsing a line
 * can itself load another level, so the load counter raised by each teardown tells the outer load
 * that its level is gone. Scenery, castle and block pictures survive a level change.
 */
#include "level/level.h"

#include <cstdlib>
#include <cstring>

#include "enemies/brett.h"
#include "enemies/cannon.h"
#include "enemies/firecircle.h"
#include "enemies/graxor.h"
#include "enemies/killerblume.h"
#include "enemies/mumpel.h"
#include "enemies/mumpelbig.h"
#include "enemies/spiny.h"
#include "enemies/turtle.h"
#include "enemies/turtlefly.h"
#include "frontend/transition.h"
#include "items/item.h"
#include "player/blood.h"
#include "player/fires.h"
#include "player/player.h"
#include "shell/assets.h"
#include "shell/blit.h"
#include "shell/clock.h"
#include "shell/frame.h"
#include "shell/gamestate.h"
#include "shell/platform.h"

// The position in this table is the code stored in the bonus grid, so the order must not change:
// code 7, the used box, finds boxempty.png. Slot 0 is empty because code 0 means no block.
const char* const BLOCK_PICTURE_FILES[BLOCK_PICTURES] = {
    nullptr,
    "data/gfx/bonus/crackstone.png",
    "data/gfx/bonus/box.png",
    "data/gfx/bonus/box.png",
    "data/gfx/bonus/box.png",
    "data/gfx/bonus/stern.png",
    "data/gfx/bonus/pilz.png",
    "data/gfx/bonus/boxempty.png",
    "data/gfx/bonus/invis.png",
    "data/gfx/bonus/life.png",
    "data/gfx/bonus/COIN1.png",
    "data/gfx/bonus/COIN2.png",
    "data/gfx/bonus/COIN3.png",
    "data/gfx/bonus/COIN4.png",
    "data/gfx/bonus/crackstone2.png",
    "data/gfx/bonus/invis.png",
    "data/gfx/bonus/box.png",
    "data/gfx/bonus/axe.png",
    "data/gfx/bonus/fire1.png",
    "data/gfx/bonus/fire2.png",
    "data/gfx/bonus/crackedlong.png",
};

namespace {

constexpr int FIRST_BUSH = 0;
constexpr int LAST_BUSH = 19;
constexpr int FIRST_CLOUD = 20;
constexpr int LAST_CLOUD = 39;
constexpr int BUSH_SLOT_FIRST = 98;  // bush1 .. bush6 in slots 98 down to 93
constexpr int CLOUD_SLOT_FIRST = 91;  // cloud2 in 91, cloud1 in 92
constexpr int GROUND_LINE = 3960;     // bushes stand on the top of the bottom row
constexpr float ENTRY_VY = -2.33f;

const char* const BUSH_FILES[6] = {
    "data/gfx/background/bush1.png", "data/gfx/background/bush2.png", "data/gfx/background/bush3.png",
    "data/gfx/background/bush4.png", "data/gfx/background/bush5.png", "data/gfx/background/bush6.png",
};

enum class LineRead { line, end, tooLong };

// One line without its LF (and a CR before it). Stops early on an over-long line, so a line
// of any length costs at most LEVEL_LINE_SIZE characters of reading.
LineRead readLine(FILE* file, char* text, int& length) {
  length = 0;
  int c;
  while ((c = getc_unlocked(file)) != EOF && c != '\n') {
    // Checked before storing, so at most LEVEL_LINE_SIZE characters go in and the caller's buffer
    // needs one more for the terminator.
    if (length >= LEVEL_LINE_SIZE) return LineRead::tooLong;
    text[length++] = static_cast<char>(c);
  }
  // A last line without LF still counts as a line; the end is reported only when nothing was read
  // before it.
  if (c == EOF && length == 0) return LineRead::end;
  if (length > 0 && text[length - 1] == '\r') --length;
  if (length > LEVEL_LINE_LIMIT) return LineRead::tooLong;
  text[length] = '\0';
  return LineRead::line;
}

int pictureHeight(const SDL_Surface* picture) { return picture ? picture->h : 0; }

// Clears the caller's pointer as well, so a slot emptied by destroy can be passed in again by the
// destructor.
void freePicture(SDL_Surface*& picture) {
  if (picture) SDL_FreeSurface(picture);
  picture = nullptr;
}

}  // namespace

cLevel::cLevel() {
  viewRect = {0, 0, static_cast<Uint16>(GameState.screenW), static_cast<Uint16>(GameState.screenH)};
  // Two extra columns cover the tiles cut by the left and right screen edges when the camera
  // stands between cells.
  visibleColumns = GameState.screenW / TILE_SIZE + 2;
  visibleRows = GameState.screenH / TILE_SIZE + 1;
  // Scenery sits in slots 91 to 98. The teardown frees only slots below textureCount, so these
  // pictures outlive a level change as long as that count stays at 91 or less.
  for (int i = 0; i < 6; ++i) textures[BUSH_SLOT_FIRST - i] = loadImage(BUSH_FILES[i]);
  textures[CLOUD_SLOT_FIRST + 1] = loadImage("data/gfx/background/cloud1.png");
  textures[CLOUD_SLOT_FIRST] = loadImage("data/gfx/background/cloud2.png");
  savedPicture = loadImage("data/gfx/menu/saved.jpg");
  bigCastlePicture = loadImage("data/gfx/tiles/bigcastle.PNG");
  smallCastlePicture = loadImage("data/gfx/tiles/smallcastle.PNG");
  flagPicture = loadImage("data/gfx/bonus/flag.PNG");
}

cLevel::~cLevel() {
  for (SDL_Surface*& picture : textures) freePicture(picture);
  freeBlockPictures();
  freePicture(savedPicture);
  freePicture(bigCastlePicture);
  freePicture(smallCastlePicture);
  freePicture(flagPicture);
}

void cLevel::loadBlockPictures() {
  for (int n = 1; n < BLOCK_PICTURES; ++n) blockPictures[n] = loadImage(BLOCK_PICTURE_FILES[n]);
}

void cLevel::freeBlockPictures() {
  for (SDL_Surface*& picture : blockPictures) freePicture(picture);
}

void cLevel::create(const char* path, int startIndex) {
  // The caller may pass one of our own paths (castle, restart, exit), which the new file rewrites.
  char newPath[LEVEL_PATH_SIZE];
  std::snprintf(newPath, sizeof newPath, "%s", path);
  cPlayer& hero = *GameState.hero;

  // The positions are drawn anew on each load, so a restart of the same file also gets different
  // scenery.
  placeScenery();
  destroy();
  // Taken after destroy, which raises the counter itself; a later change therefore means that
  // another load ran during the reading.
  const unsigned loads = GameState.levelLoads;
  hero.vx = 0.0f;
  hero.vy = ENTRY_VY;
  std::printf("...creating level\n");
  // If the file does not open, the level stays empty and the hero is still placed below.
  if (FILE* file = openRegularFile(path)) {
    readLevel(file, newPath);
    std::fclose(file);
  }
  std::printf("...Level successful created\n");
  // A level created while this file was read (the ending's menu) has taken its place, hero and all.
  if (levelReplacedSince(loads)) return;

  if (startIndex < 0 || startIndex >= START_ENTRIES) startIndex = 0;
  const tStart start = starts[startIndex];
  hero.x = static_cast<float>(start.x);
  hero.y = static_cast<float>(start.y);
  // While entering is set, drawCastle cannot complete the level, although the pipe entry already
  // draws the tiles. The former value is put back instead of false because create can run inside
  // another create.
  const bool outerEntering = entering;
  entering = true;
  // A restart of the same file goes without the transition.
  if (GameState.pixelation && GameState.gameInProgress && std::strcmp(levelPath, newPath) != 0) pixelTransition();
  if (start.direction != 0) runPipeEntry(start.direction);
  entering = outerEntering;
  // Stored last because the comparison above needs the previous path. The early return skips this,
  // which keeps the path stored by the load that took over.
  std::memcpy(levelPath, newPath, sizeof levelPath);
}

// The hero comes out of the pipe: 60 pixels back against his direction, then 30 steps of 2
// pixels forward, drawn under the tiles.
void cLevel::runPipeEntry(int direction) {
  cPlayer& hero = *GameState.hero;
  hero.update();
  // Zeroed after the update, so neither its result nor the entry speed set by create acts during
  // the steps.
  hero.vx = 0.0f;
  hero.vy = 0.0f;
  float stepX = 0.0f;
  float stepY = 0.0f;
  // Directions 1 to 4 are down, right, left and up. Another value leaves both steps at 0, and the
  // hero waits in place for the same number of steps.
  switch (direction) {
    case 1: stepY = PIPE_ENTRY_STEP; break;
    case 2: stepX = PIPE_ENTRY_STEP; break;
    case 3: stepX = -PIPE_ENTRY_STEP; break;
    case 4: stepY = -PIPE_ENTRY_STEP; break;
    default: break;
  }
  // With direction 2 and a start x of 400, he is put at 340 and 30 steps of 2 bring him back to
  // exactly 400.
  hero.x -= stepX * PIPE_ENTRY_STEPS;
  hero.y -= stepY * PIPE_ENTRY_STEPS;
  playSound(SND_PIPE, 2);
  for (int step = 0; step < PIPE_ENTRY_STEPS; ++step) {
    hero.x += stepX;
    hero.y += stepY;
    // Skips only the drawing and the delay; the position has already advanced, so the hero still
    // ends at his start entry.
    if (flipBudgetSpent()) continue;
    SDL_FillRect(GameState.screen, nullptr, bgColor);
    drawBackground();
    GameState.drawRect.x = static_cast<Sint16>(static_cast<int>(hero.x - GameState.scrollX));
    GameState.drawRect.y = static_cast<Sint16>(static_cast<int>(hero.y - GameState.scrollY));
    SDL_Surface* picture = hero.picRight[hero.power * 4];
    if (picture) drawPicture(picture, &GameState.drawRect);
    drawTiles();
    flipScreen();
    clockDelay(PIPE_ENTRY_DELAY_MS);
  }
}

// Empties the level but keeps the object and the item slots for the next one. The hero, the items,
// the fires and the blood drops are used without a null test, so they must exist before the first
// call.
void cLevel::destroy() {
  std::printf("...destroying level\n");
  ++GameState.levelLoads;
  GameState.hero->x = 320.0f;
  GameState.hero->y = 240.0f;
  for (cItem* item : GameState.items) item->active = false;
  for (int slot = 0; slot < textureCount; ++slot) freePicture(textures[slot]);
  // Numbering restarts at 1 because drawCell takes tile 0 as an empty cell.
  textureCount = 1;
  std::memset(tiles, 0, sizeof tiles);
  std::memset(bonus, 0, sizeof bonus);
  std::memset(coinMarks, 0, sizeof coinMarks);
  GameState.mumpels.clear();
  GameState.turtles.clear();
  GameState.turtleFlies.clear();
  GameState.spinies.clear();
  GameState.fireCircles.clear();
  GameState.cannons.clear();
  GameState.killerBlumes.clear();
  GameState.bretts.clear();
  GameState.mumpelBigs.clear();
  delete GameState.graxor;
  GameState.graxor = nullptr;
  inTiles = false;
  inBonus = false;
  inCoins = false;
  hasBackground = false;
  levelDone = false;
  GameState.fires->clear();
  GameState.bloodDrops->clear();
  coinFrame = COIN_FIRST_FRAME;
  bgColor = TEARDOWN_BG_COLOR;
  castle.present = false;
  castle.big = false;
  castle.x = 0;
  castle.y = 0;
  castle.nextStart = 0;
  std::printf("...Level destroyed\n");
}

void cLevel::placeScenery() {
  sceneryX[FIRST_BUSH] = 50;
  sceneryPicture[FIRST_BUSH] = BUSH_SLOT_FIRST;
  sceneryY[FIRST_BUSH] = GROUND_LINE - pictureHeight(textures[BUSH_SLOT_FIRST]);
  for (int k = FIRST_BUSH + 1; k <= LAST_BUSH; ++k) {
    // Gaps run from 130 to 679 pixels, each counted from the bush before, so the array stays
    // sorted from left to right.
    sceneryX[k] = sceneryX[k - 1] + 130 + std::rand() % 550;
    sceneryPicture[k] = BUSH_SLOT_FIRST - std::rand() % 6;
    // The top is the ground line less the picture's height: a bush 100 pixels high starts at y
    // 3860.
    sceneryY[k] = GROUND_LINE - pictureHeight(textures[sceneryPicture[k]]);
  }
  sceneryX[FIRST_CLOUD] = 50;
  sceneryPicture[FIRST_CLOUD] = CLOUD_SLOT_FIRST + std::rand() % 2;
  sceneryY[FIRST_CLOUD] = 3710 - std::rand() % 500;
  for (int k = FIRST_CLOUD + 1; k <= LAST_CLOUD; ++k) {
    sceneryX[k] = sceneryX[k - 1] + 180 + std::rand() % 400;
    sceneryPicture[k] = CLOUD_SLOT_FIRST + std::rand() % 2;
    // These clouds lie between y 3351 and 3750, while the first one may be as high as 3211.
    sceneryY[k] = 3750 - std::rand() % 400;
  }
}

// Feeds the file to parseLine one line at a time until it ends, a line is too long, or a line
// loads another level. What was parsed before an over-long line stays in the level.
void cLevel::readLevel(FILE* file, const char* name) {
  char text[LEVEL_LINE_SIZE + 1];
  int length = 0;
  int number = 0;
  fullListsReported = 0;
  const unsigned loads = GameState.levelLoads;
  for (;;) {
    const LineRead result = readLine(file, text, length);
    if (result == LineRead::end) break;
    ++number;
    if (result == LineRead::tooLong) {
      std::printf("%s:%d: line longer than %d characters, the rest of the file is ignored\n", name, number,
                  LEVEL_LINE_LIMIT);
      break;
    }
    // Comments and lines of up to two characters are skipped but already counted, so reported line
    // numbers match the file.
    if (text[0] == '#' || length <= 2) continue;
    tokenize(text);
    // Set for every line: a load inside this line's parsing changes them.
    sourceName = name;
    sourceLine = number;
    parseLine();
    // Done before the check below, so the line that ends the loop gives its tokens back too.
    releaseTokens();
    // A line that loaded another level (the ending's menu) ends this file: the rest is not for that level.
    if (levelReplacedSince(loads)) break;
  }
  // The name is a local buffer of create, so it must not remain the source name once the reading
  // is over.
  sourceName = "";
  sourceLine = 0;
}
