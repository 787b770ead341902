#include "level/collision.h"

#include "level/level.h"

bool pointInRect(const SDL_Rect& r, int px, int py) {
  const int x = r.x, y = r.y, w = r.w, h = r.h;
  return px >= x && px <= x + w && py >= y && py <= y + h;
}

// Truncating division: -39 to -1 still fall into column or row 0. Points outside the grid are free.
int cLevel::solidAt(int x, int y) const {
  const int column = x / TILE_SIZE;
  const int row = y / TILE_SIZE;
  if (!cellInGrid(column, row)) return 0;
  const int cell = column * LEVEL_ROWS + row;
  return tiles[cell] + bonus[cell];
}
