// The level map: the whole of the loaded level (its rows and columns in use) in one picture at a
// reduced scale, with its tiles, blocks, coins and objects where the level file puts them, and
// the starts, pipe exits and castle marked, so a designer sees a level at once.
#pragma once

#include <SDL.h>

#include <string>

namespace levelmap {

// Colours of the marks drawn over the map (0xRRGGBB).
constexpr Uint32 START_MARK = 0x30FF30;
constexpr Uint32 EXIT_MARK = 0xFF8C00;
constexpr Uint32 CASTLE_MARK = 0xFFFF00;
constexpr Uint32 REACH_MARK = 0xFF3030;  // how far a fire circle's chain reaches
constexpr Uint32 HIDDEN_MARK = 0xFF60FF;  // an invisible box

// The cells in use: every tile, block, coin, object, start, exit and the castle lie inside.
struct tArea {
  int firstColumn = 0;
  int lastColumn = 0;
  int firstRow = 0;
  int lastRow = 0;
};

// The area of the level that GameState.level holds, with the objects the level made.
tArea usedArea();

// Renders the loaded level's area at 1/scale of its size (scale 1 to 40) onto a new 32-bit
// surface that the caller frees; nullptr when it cannot be made.
SDL_Surface* renderMap(int scale, tArea* area = nullptr);

// Writes a surface as a PNG file; false when it cannot be written.
bool savePng(SDL_Surface* picture, const std::string& path);

}  // namespace levelmap
