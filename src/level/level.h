// The one level object: three cell layers, the level's pictures, starts, exits, castle, scenery.
// Created once at start-up; every level load reuses it (create tears the previous level down).
#pragma once

#include <SDL.h>

constexpr int TILE_SIZE = 40;
constexpr int LEVEL_COLUMNS = 400;
constexpr int LEVEL_ROWS = 100;
constexpr int LEVEL_CELLS = LEVEL_COLUMNS * LEVEL_ROWS;
constexpr int LEVEL_WIDTH = LEVEL_COLUMNS * TILE_SIZE;
constexpr int LEVEL_HEIGHT = LEVEL_ROWS * TILE_SIZE;
constexpr int TEXTURE_SLOTS = 100;
constexpr int MAX_TEXTURES = 90;         // TEXTURE lines define numbers 1 to 90
constexpr int BACKGROUND_SLOT = 99;
constexpr int BLOCK_PICTURES = 21;       // codes 1 to 20; entry 0 none
constexpr int SCENERY_ENTRIES = 40;      // 0 to 19 bushes, 20 to 39 clouds
constexpr int START_ENTRIES = 5;
constexpr int LEVEL_PATH_SIZE = 100;     // paths of up to 99 characters
constexpr int LEVEL_LINE_LIMIT = 669;    // longer lines end the reading
constexpr Uint32 TEARDOWN_BG_COLOR = 2000003;

struct tStart {
  int x = 0;
  int y = 0;
  int direction = 0;  // 0 none, 1 down, 2 right, 3 left, 4 up
};

struct tExit {
  int x = 0;
  int y = 0;
  char path[LEVEL_PATH_SIZE] = {};
  int direction = 0;  // 1 down, 2 right, 3 left, 4 up
  int startIndex = 0;
};

struct tCastle {
  bool present = false;
  int x = 0;
  int y = 0;
  bool big = false;
  char nextPath[LEVEL_PATH_SIZE] = {};
  int nextStart = 0;
};

class cLevel {
 public:
  // Loads the scenery pictures, the saved picture and the castle pictures.
  cLevel();
  ~cLevel();

  // Loads a level file (after tearing the previous level down) and puts the hero at a start.
  void create(const char* path, int startIndex);
  void destroy();
  void placeScenery();

  // Splits one line into tokens (space separated); also used by the save-file reader.
  void tokenize(const char* line);
  void releaseTokens();
  // Interprets the current tokens as one line of a level file.
  void parseLine();

  void drawBackground();
  void drawTiles();
  // Sum of the tile and bonus values of the cell holding level pixel (x, y); 0 is free.
  int solidAt(int x, int y) const;

  void completeLevel();
  // The hero's head points hit the bonus cells under them (block hits).
  void headHit(int x1, int y1, int x2, int y2);

  bool hasBackground = false;
  int sceneryX[SCENERY_ENTRIES] = {};
  int sceneryY[SCENERY_ENTRIES] = {};
  int sceneryPicture[SCENERY_ENTRIES] = {};
  bool levelDone = false;
  int tokenCount = 0;
  char** tokens = nullptr;
  bool inTiles = false;
  bool inBonus = false;
  bool inCoins = false;
  float coinFrame = 10.0f;
  Uint32 bgColor = 0;
  char levelPath[LEVEL_PATH_SIZE] = {};
  char restartPath[LEVEL_PATH_SIZE] = {};
  int textureCount = 1;
  int tiles[LEVEL_CELLS] = {};
  unsigned char coinMarks[LEVEL_CELLS] = {};
  int bonus[LEVEL_CELLS] = {};
  SDL_Surface* textures[TEXTURE_SLOTS] = {};
  SDL_Surface* blockPictures[BLOCK_PICTURES] = {};
  SDL_Surface* savedPicture = nullptr;
  int visibleRows = 0;
  int visibleColumns = 0;
  tStart starts[START_ENTRIES];
  tExit exits[START_ENTRIES];
  tCastle castle;
  SDL_Surface* smallCastlePicture = nullptr;
  SDL_Surface* bigCastlePicture = nullptr;
  SDL_Surface* flagPicture = nullptr;
  SDL_Rect viewRect = {};
};

// True when the cell (column, row) lies inside the 400 x 100 grid.
inline bool cellInGrid(int column, int row) {
  return column >= 0 && column < LEVEL_COLUMNS && row >= 0 && row < LEVEL_ROWS;
}

// Block hits: what one bonus cell does when hit from below, and the bump of one cell.
void hitBlock(int column, int row);
void bumpBlock(int column, int row);
// Draws the bumped block; once per frame, after the debris.
void drawBump();
