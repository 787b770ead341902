// The level file's lines: tokens, sections and keywords.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "enemies/mumpel.h"
#include "enemies/mumpelbig.h"
#include "enemies/spiny.h"
#include "enemies/turtle.h"
#include "enemies/turtlefly.h"
#include "frontend/ending.h"
#include "frontend/messagebox.h"
#include "level/level.h"
#include "enemies/brett.h"
#include "enemies/cannon.h"
#include "enemies/firecircle.h"
#include "enemies/graxor.h"
#include "enemies/killerblume.h"
#include "player/fires.h"
#include "shell/assets.h"
#include "shell/gamestate.h"

namespace {

// One bit each in cLevel::fullListsReported, so a full list is reported once per file.
enum ObjectKind {
  KIND_MUMPEL,
  KIND_TURTLE,
  KIND_TURTLEFLY,
  KIND_SPINY,
  KIND_FIRECIRCLE,
  KIND_KILLERBLUME,
  KIND_CANNON,
  KIND_BRETT,
  KIND_MUMPELBIG,
  KIND_FIRE,
};

bool same(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

void reportFullOnce(cLevel& level, ObjectKind kind, const char* keyword, int capacity) {
  const unsigned bit = 1u << kind;
  if (level.fullListsReported & bit) return;
  char what[80];
  std::snprintf(what, sizeof what, "more than %d %s (reported once)", capacity, keyword);
  level.reportSkippedLine(what);
  level.fullListsReported |= bit;
}

// False (and one console line per file and kind) when the list has no room for one more.
template <class T, int N>
bool listHasRoom(cLevel& level, const ObjectList<T, N>& list, ObjectKind kind, const char* keyword) {
  if (!list.full()) return true;
  reportFullOnce(level, kind, keyword, N);
  return false;
}

// Copies a path token into a 100-byte path field; false (and a console line) when it is too long.
bool copyPath(cLevel& level, char* field, const char* path) {
  if (std::strlen(path) >= LEVEL_PATH_SIZE) {
    level.reportSkippedLine("path longer than 99 characters");
    return false;
  }
  std::memcpy(field, path, std::strlen(path) + 1);
  return true;
}

// Positions are refused outside the level: drawn through 16-bit screen rectangles, a far one
// would wrap round to a spot inside it.
bool pixelInLevel(cLevel& level, int x, int y) {
  if (x >= 0 && x < LEVEL_WIDTH && y >= 0 && y < LEVEL_HEIGHT) return true;
  level.reportSkippedLine("position outside the level");
  return false;
}

bool cellInLevel(cLevel& level, int column, int row) {
  if (cellInGrid(column, row)) return true;
  level.reportSkippedLine("position outside the level");
  return false;
}

// The cell of tokens 1 and 2, as the object keywords give it.
bool objectCellInLevel(cLevel& level) { return cellInLevel(level, level.tokenNumber(1), level.tokenNumber(2)); }

bool startIndexValid(cLevel& level, int index) {
  if (index >= 0 && index < START_ENTRIES) return true;
  level.reportSkippedLine("start index outside 0 to 4");
  return false;
}

// Reads the pixel in the picture's own 1- to 4-byte format (3-byte pixels little-endian).
Uint32 readPixel(SDL_Surface* picture, int x, int y) {
  SDL_LockSurface(picture);
  const int bytes = picture->format->BytesPerPixel;
  const Uint8* p = static_cast<const Uint8*>(picture->pixels) + y * picture->pitch + x * bytes;
  Uint32 value = 0;
  switch (bytes) {
    case 1: value = *p; break;
    case 2: value = *reinterpret_cast<const Uint16*>(p); break;
    case 3: value = p[0] | p[1] << 8 | p[2] << 16; break;
    default: value = *reinterpret_cast<const Uint32*>(p); break;
  }
  SDL_UnlockSurface(picture);
  return value;
}

// Each object keyword checks its list's room here; the kind's constructor call and the
// append follow the check. Arguments are read with tokenPixel and tokenNumber.

void parseMumpel(cLevel& level) {
  if (!objectCellInLevel(level)) return;
  if (!listHasRoom(level, GameState.mumpels, KIND_MUMPEL, "MUMPEL")) return;
  GameState.mumpels.add(new cMumpel(level.tokenPixel(1), level.tokenPixel(2)));
}

void parseTurtle(cLevel& level) {
  if (!objectCellInLevel(level)) return;
  if (!listHasRoom(level, GameState.turtles, KIND_TURTLE, "TURTLE")) return;
  GameState.turtles.add(new cTurtle(level.tokenPixel(1), level.tokenPixel(2)));
}

void parseTurtleFly(cLevel& level) {
  if (!objectCellInLevel(level)) return;
  if (!listHasRoom(level, GameState.turtleFlies, KIND_TURTLEFLY, "TURTLEFLY")) return;
  GameState.turtleFlies.add(new cTurtleFly(level.tokenPixel(1), level.tokenPixel(2)));
}

void parseSpiny(cLevel& level) {
  if (!objectCellInLevel(level)) return;
  if (!listHasRoom(level, GameState.spinies, KIND_SPINY, "SPINY")) return;
  GameState.spinies.add(new cSpiny(level.tokenPixel(1), level.tokenPixel(2)));
}

// FIRECIRCLE c r n: n is read as tokenClamped(3, 0, MAX_FIRE_CIRCLE_BALLS).
void parseFireCircle(cLevel& level) {
  if (!objectCellInLevel(level)) return;
  if (!listHasRoom(level, GameState.fireCircles, KIND_FIRECIRCLE, "FIRECIRCLE")) return;
  GameState.fireCircles.add(
      new cFireCircle(level.tokenPixel(1), level.tokenPixel(2), level.tokenClamped(3, 0, MAX_FIRE_CIRCLE_BALLS)));
}

// KILLERBLUME c r: the plant stands at the middle of the cell's bottom edge.
void parseKillerBlume(cLevel& level) {
  if (!objectCellInLevel(level)) return;
  if (!listHasRoom(level, GameState.killerBlumes, KIND_KILLERBLUME, "KILLERBLUME")) return;
  GameState.killerBlumes.add(new cKillerBlume(level.tokenPixel(1) + 20, level.tokenPixel(2) + TILE_SIZE));
}

// CANNON c r: the cannon's cell becomes solid with bonus code 8.
void parseCannon(cLevel& level) {
  const int column = level.tokenNumber(1);
  const int row = level.tokenNumber(2);
  if (!cellInGrid(column, row)) {
    level.reportSkippedLine("cell outside the 400 x 100 grid");
    return;
  }
  if (!listHasRoom(level, GameState.cannons, KIND_CANNON, "CANNON")) return;
  level.bonus[column * LEVEL_ROWS + row] = 8;
  GameState.cannons.add(new cCannon(column * TILE_SIZE, row * TILE_SIZE));
}

// BRETT x y: level pixels.
void parseBrett(cLevel& level) {
  if (!pixelInLevel(level, level.tokenNumber(1), level.tokenNumber(2))) return;
  if (!listHasRoom(level, GameState.bretts, KIND_BRETT, "BRETT")) return;
  GameState.bretts.add(new cBrett(level.tokenNumber(1), level.tokenNumber(2)));
}

void parseMumpelBig(cLevel& level) {
  if (!objectCellInLevel(level)) return;
  if (!listHasRoom(level, GameState.mumpelBigs, KIND_MUMPELBIG, "MUMPELBIG")) return;
  GameState.mumpelBigs.add(new cMumpelBig(level.tokenPixel(1), level.tokenPixel(2)));
}

// FIRE c r: the store places the flame 15 pixels below the cell's top.
void parseFire(cLevel& level) {
  if (!objectCellInLevel(level)) return;
  if (GameState.fires->count >= FIRE_CAPACITY) {
    reportFullOnce(level, KIND_FIRE, "FIRE", FIRE_CAPACITY);
    return;
  }
  GameState.fires->add(level.tokenPixel(1), level.tokenPixel(2));
}

// GRAXOR c r h: constructed with (c, r + 1, tokenClamped(3, 0, MAX_HAMMERS)); one boss per level.
void parseGraxor(cLevel& level) {
  if (!objectCellInLevel(level)) return;
  if (GameState.graxor) {
    level.reportSkippedLine("a second GRAXOR");
    return;
  }
  GameState.graxor = new cGraxor(level.tokenNumber(1), level.tokenNumber(2) + 1, level.tokenClamped(3, 0, MAX_HAMMERS));
}

void parseBgColor(cLevel& level) {
  // The raw 32-bit pixel value; read unsigned so every colour of the screen format fits.
  level.bgColor = static_cast<Uint32>(std::strtoul(level.tokens[1], nullptr, 10));
}

void parseStart(cLevel& level) {
  const int index = level.tokenNumber(1);
  if (!startIndexValid(level, index) || !pixelInLevel(level, level.tokenNumber(2), level.tokenNumber(3))) return;
  level.starts[index] = {level.tokenNumber(2), level.tokenNumber(3), level.tokenNumber(4)};
}

// EXIT i x y path s d: the stored direction is d + 1.
void parseExit(cLevel& level) {
  const int index = level.tokenNumber(1);
  if (!startIndexValid(level, index) || !startIndexValid(level, level.tokenNumber(5))) return;
  if (!pixelInLevel(level, level.tokenNumber(2), level.tokenNumber(3))) return;
  tExit& exit = level.exits[index];
  if (!copyPath(level, exit.path, level.tokens[4])) return;
  exit.x = level.tokenNumber(2);
  exit.y = level.tokenNumber(3);
  exit.startIndex = level.tokenNumber(5);
  exit.direction = level.tokenNumber(6) + 1;
}

void parseCastle(cLevel& level) {
  if (!startIndexValid(level, level.tokenNumber(5))) return;
  if (!pixelInLevel(level, level.tokenNumber(1), level.tokenNumber(2))) return;
  if (!copyPath(level, level.castle.nextPath, level.tokens[4])) return;
  level.castle.present = true;
  level.castle.x = level.tokenNumber(1);
  level.castle.y = level.tokenNumber(2);
  level.castle.big = level.tokenNumber(3) != 0;
  level.castle.nextStart = level.tokenNumber(5);
}

void parseMusic(cLevel& level) { playMusic(level.tokens[1]); }

void parseBackground(cLevel& level) {
  SDL_Surface*& picture = level.textures[BACKGROUND_SLOT];
  if (picture) SDL_FreeSurface(picture);
  picture = loadImage(level.tokens[1]);
  level.hasBackground = true;
  if (!picture || picture->w <= BACKGROUND_COLOR_X || picture->h <= BACKGROUND_COLOR_Y) {
    level.reportSkippedLine("background picture smaller than 301 x 480, its colour not read");
    return;
  }
  level.bgColor = readPixel(picture, BACKGROUND_COLOR_X, BACKGROUND_COLOR_Y);
}

void parseRestart(cLevel& level) { copyPath(level, level.restartPath, level.tokens[1]); }

void parseTip(cLevel& level) { messageBox(level.tokens + 1); }

void parseEnding(cLevel&) { playEnding(); }

struct tKeyword {
  const char* word;
  int tokens;  // the keyword and everything after it that the line must hold
  void (*parse)(cLevel& level);
};

const tKeyword KEYWORDS[] = {
    {"MUMPEL", 3, parseMumpel},
    {"TURTLE", 3, parseTurtle},
    {"TURTLEFLY", 3, parseTurtleFly},
    {"SPINY", 3, parseSpiny},
    {"FIRECIRCLE", 4, parseFireCircle},
    {"KILLERBLUME", 3, parseKillerBlume},
    {"CANNON", 3, parseCannon},
    {"BRETT", 3, parseBrett},
    {"FIRE", 3, parseFire},
    {"MUMPELBIG", 3, parseMumpelBig},
    {"BGCOLOR", 2, parseBgColor},
    {"START", 5, parseStart},
    {"EXIT", 7, parseExit},
    {"CASTLE", 6, parseCastle},
    {"MUSIC", 2, parseMusic},
    {"GRAXOR", 4, parseGraxor},
    {"BACKGROUND", 2, parseBackground},
    {"RESTART", 2, parseRestart},
    {"TIP", 1 + MESSAGE_LINES, parseTip},
    {"THEGAMEENDSHERE", 1, parseEnding},
};

void parseKeyword(cLevel& level) {
  for (const tKeyword& keyword : KEYWORDS) {
    if (!same(level.tokens[0], keyword.word)) continue;
    if (level.tokenCount < keyword.tokens) {
      level.reportSkippedLine("too few tokens");
      return;
    }
    keyword.parse(level);
    return;
  }
}

// A data line of an open section: [column row value], or [column row] for coins (value 1).
void parseCellLine(cLevel& level, int* layer, unsigned char* marks) {
  const int needed = marks ? 2 : 3;
  if (level.tokenCount < needed) {
    level.reportSkippedLine("too few numbers for a section line");
    return;
  }
  const int column = level.tokenNumber(0);
  const int row = level.tokenNumber(1);
  if (!cellInGrid(column, row)) {
    level.reportSkippedLine("cell outside the 400 x 100 grid");
    return;
  }
  const int cell = column * LEVEL_ROWS + row;
  if (marks)
    marks[cell] = 1;
  else
    layer[cell] = level.tokenNumber(2);
}

void parseTexture(cLevel& level) {
  if (level.tokenCount < 2) {
    level.reportSkippedLine("TEXTURE without a path");
    return;
  }
  if (level.textureCount > MAX_TEXTURES) {
    level.reportSkippedLine("texture number above 90");
    return;
  }
  level.textures[level.textureCount] = loadImage(level.tokens[1]);
  ++level.textureCount;
}

// A section line opens its section when its second token is BEGIN; anything else closes it.
bool sectionOpens(const cLevel& level) { return level.tokenCount > 1 && same(level.tokens[1], "BEGIN"); }

}  // namespace

void cLevel::tokenize(const char* line) {
  const int depth = tokenDepth++;
  if (depth >= TOKEN_DEPTH) {
    // Deeper than any real nesting: the line reads as empty rather than overwriting a kept one.
    tokens = nullptr;
    tokenCount = 0;
    return;
  }
  char* text = tokenText[depth];
  const size_t length = strnlen(line, LEVEL_LINE_LIMIT);
  std::memcpy(text, line, length);
  text[length] = '\0';
  char** table = tokenTable[depth];
  int count = 0;
  char* p = text;
  while (*p) {
    while (*p == ' ') *p++ = '\0';
    if (!*p) break;
    table[count++] = p;
    while (*p && *p != ' ') ++p;
  }
  savedTokenCounts[depth] = count;
  tokens = table;
  tokenCount = count;
}

void cLevel::releaseTokens() {
  if (tokenDepth == 0) return;
  const int outer = --tokenDepth - 1;
  if (outer < 0 || outer >= TOKEN_DEPTH) {
    tokens = nullptr;
    tokenCount = 0;
    return;
  }
  tokens = tokenTable[outer];
  tokenCount = savedTokenCounts[outer];
}

int cLevel::tokenNumber(int index) const {
  if (index < 0 || index >= tokenCount) return 0;
  const long long value = std::strtoll(tokens[index], nullptr, 10);
  return static_cast<int>(std::clamp<long long>(value, -TOKEN_NUMBER_LIMIT, TOKEN_NUMBER_LIMIT));
}

int cLevel::tokenPixel(int index) const { return tokenNumber(index) * TILE_SIZE; }

int cLevel::tokenClamped(int index, int low, int high) const { return std::clamp(tokenNumber(index), low, high); }

void cLevel::reportSkippedLine(const char* what) const {
  std::printf("%s:%d: %s, line skipped\n", sourceName, sourceLine, what);
}

void cLevel::parseLine() {
  if (tokenCount == 0) return;
  const char* first = tokens[0];
  if (same(first, "TEXTURE")) {
    parseTexture(*this);
  } else if (same(first, "::TILES->")) {
    inTiles = sectionOpens(*this);
  } else if (same(first, "::BONUS->")) {
    inBonus = sectionOpens(*this);
  } else if (same(first, "::COIN->")) {
    inCoins = sectionOpens(*this);
  } else if (inTiles) {
    parseCellLine(*this, tiles, nullptr);
  } else if (inBonus) {
    parseCellLine(*this, bonus, nullptr);
  } else if (inCoins) {
    parseCellLine(*this, nullptr, coinMarks);
  } else {
    parseKeyword(*this);
  }
}
