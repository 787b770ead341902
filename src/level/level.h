// The one level object: three cell layers, the level's pictures, starts, exits, castle, scenery.
// Created once at start-up; every level load reuses it (create tears the previous level down).
#pragma once

#include <SDL.h>

#include <cstdio>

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
constexpr int LEVEL_LINE_SIZE = LEVEL_LINE_LIMIT + 1;
constexpr int MAX_LINE_TOKENS = LEVEL_LINE_SIZE / 2;  // tokens are separated by at least one space
// A load can run inside a load (the ending returns to the menu, the save file loads a level):
// each depth keeps its own line's tokens.
constexpr int TOKEN_DEPTH = 8;
// Numbers are held to this size when read, so cell and pixel arithmetic on them cannot overflow.
constexpr int TOKEN_NUMBER_LIMIT = 50000000;
constexpr int MAX_FIRE_CIRCLE_BALLS = 40;  // FIRECIRCLE's n is held to 0..40 when read
constexpr int MAX_HAMMERS = 30;            // GRAXOR's h is held to 0..30 when read
constexpr Uint32 TEARDOWN_BG_COLOR = 2000003;
constexpr int BACKGROUND_COLOR_X = 300;  // the background's bottom-middle pixel sets bgColor
constexpr int BACKGROUND_COLOR_Y = 479;
constexpr float COIN_FIRST_FRAME = 10.0f;
constexpr float COIN_LAST_FRAME = 13.0f;
constexpr float COIN_FRAME_STEP = 0.13f;
constexpr int CASTLE_WIDTH = 560;
constexpr int CASTLE_HEIGHT = 360;
constexpr int PIPE_ENTRY_STEPS = 30;
constexpr int PIPE_ENTRY_STEP = 2;  // pixels per step; 30 steps cover 60 pixels
constexpr int PIPE_ENTRY_DELAY_MS = 10;

// The 20 block and bonus pictures, numbered 1 to 20 (entry 0 has none).
extern const char* const BLOCK_PICTURE_FILES[BLOCK_PICTURES];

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
  // A start index outside 0 to 4 uses start 0.
  void create(const char* path, int startIndex);
  void destroy();
  void placeScenery();
  // The reading loop over an open level file; name is used in the console lines about broken limits.
  void readLevel(FILE* file, const char* name);
  // Loads the 20 block pictures (start-up) and frees them (shutdown).
  void loadBlockPictures();
  void freeBlockPictures();

  // Splits one line into tokens (space separated); also used by the save-file reader.
  // A longer line than LEVEL_LINE_LIMIT is cut there.
  // Every tokenize is paired with a releaseTokens, which brings back the tokens of the line
  // that was being parsed before, so a load inside a load leaves the outer line intact.
  void tokenize(const char* line);
  void releaseTokens();
  // Interprets the current tokens as one line of a level file.
  void parseLine();
  // Token index read as a decimal prefix (0 when missing or without digits), held to
  // +-TOKEN_NUMBER_LIMIT.
  int tokenNumber(int index) const;
  // Token index as a column or row, in level pixels.
  int tokenPixel(int index) const;
  int tokenClamped(int index, int low, int high) const;
  // Tells the console that the current line breaks a limit: "file:line: what, line skipped".
  void reportSkippedLine(const char* what) const;

  void drawBackground();
  // True when the background picture will cover every pixel of the screen, so the frame's fill
  // underneath it would never be seen.
  bool backgroundCoversScreen() const;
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
  // True while a load shows the new level's entry (transition, pipe): the castle and the exit
  // pipes wait for play then, so a start placed on them cannot load level after level in itself.
  bool entering = false;
  int tokenCount = 0;
  char** tokens = nullptr;
  int tokenDepth = 0;
  int savedTokenCounts[TOKEN_DEPTH] = {};
  char tokenText[TOKEN_DEPTH][LEVEL_LINE_SIZE] = {};
  char* tokenTable[TOKEN_DEPTH][MAX_LINE_TOKENS] = {};
  const char* sourceName = "";
  int sourceLine = 0;
  unsigned fullListsReported = 0;  // one bit per object keyword whose list ran full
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

 private:
  void runPipeEntry(int direction);
  void drawScenery(int first, int last, int scrollDivisor);
  void drawCell(int column, int row);
  void collectCoin(int column, int row);
  // The castle and its flag; the castle trigger ends in the next level being loaded.
  void drawCastle();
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
