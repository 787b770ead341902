/*
 * Draws the loaded level into one reduced picture and writes it as a PNG. usedArea finds the cells
 * in use, and renderMap paints background, cells, objects and castle for that area onto a cCanvas,
 * which averages level pixels down as it goes. The canvas is then copied to an SDL surface, where
 * the marks and labels go on last, at map size, so that shrinking does not blur them. The level
 * and its objects are read from GameState, so a level must be loaded first.
 */
#include "levelmap.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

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
#include "level/level.h"
#include "player/fireball.h"
#include "player/fires.h"
#include "player/player.h"
#include "shell/gamestate.h"
#include "shell/text.h"

namespace levelmap {
namespace {

constexpr int HERO_WIDTH = 38;
constexpr int HERO_HEIGHT = 42;
constexpr int BACKGROUND_W = 640;
constexpr int BACKGROUND_H = 480;
// An index into the level's blockPictures, while FIREBALL_PICTURE below indexes a fireball's own
// pictures.
constexpr int COIN_PICTURE = 10;
constexpr int FIREBALL_PICTURE = 1;
constexpr int LABEL_ALPHA = 0xFF;
constexpr int MAX_SCALE = TILE_SIZE;
// This and HIDDEN_LIFE are codes in the level's bonus table; markPlaces outlines such cells.
constexpr int INVISIBLE_BOX = 8;
constexpr int HIDDEN_LIFE = 15;

// Reads one pixel of a locked surface as 0xRRGGBB, or false where it is transparent.
bool readPixel(const SDL_Surface* picture, int x, int y, Uint32 key, Uint32& rgb) {
  const SDL_PixelFormat* format = picture->format;
  const Uint8* row = static_cast<const Uint8*>(picture->pixels) + y * picture->pitch;
  Uint32 raw = 0;
  switch (format->BytesPerPixel) {
    case 1: raw = row[x]; break;
    case 2: raw = reinterpret_cast<const Uint16*>(row)[x]; break;
    case 3: raw = static_cast<Uint32>(row[3 * x]) | row[3 * x + 1] << 8 | row[3 * x + 2] << 16; break;
    default: raw = reinterpret_cast<const Uint32*>(row)[x]; break;
  }
  // The raw value is compared before conversion, since the colour key is stored in the surface's
  // own pixel format. Without the flag the key is ignored and the pixel counts as solid.
  if ((picture->flags & SDL_SRCCOLORKEY) && raw == key) return false;
  Uint8 r, g, b;
  SDL_GetRGB(raw, picture->format, &r, &g, &b);
  rgb = static_cast<Uint32>(r) << 16 | g << 8 | b;
  return true;
}

// The map as a plain buffer of 0xRRGGBB pixels, painted in level pixels and kept at 1/scale:
// each map pixel averages the scale x scale level pixels it stands for.
class cCanvas {
 public:
  // The last column and row belong to the area, hence the + 1. Columns 0 to 9 at scale 4 give 10 *
  // 40 / 4 = 100 map pixels; a scale that does not divide evenly drops the remainder at the right
  // and bottom edges.
  cCanvas(const tArea& area, int mapScale)
      : scale(mapScale),
        originX(area.firstColumn * TILE_SIZE),
        originY(area.firstRow * TILE_SIZE),
        width((area.lastColumn - area.firstColumn + 1) * TILE_SIZE / mapScale),
        height((area.lastRow - area.firstRow + 1) * TILE_SIZE / mapScale),
        pixels(static_cast<size_t>(width) * height, 0) {}

  void fill(Uint32 rgb) { std::fill(pixels.begin(), pixels.end(), rgb); }

  // Lays a picture with its top-left corner at level pixel (x, y); its transparent pixels
  // leave what lies underneath, in proportion to how much of a map pixel they cover.
  void paint(SDL_Surface* picture, int x, int y) {
    // A missing picture is skipped quietly, so callers can pass picture slots without checking
    // them.
    if (!picture || SDL_LockSurface(picture) != 0) return;
    const Uint32 key = picture->format->colorkey;
    // First and last map pixel the picture touches. It may begin left of or above the area, which
    // makes these negative; the loops below clamp them to the canvas.
    const int first = floorDiv(x - originX, scale), last = floorDiv(x - originX + picture->w - 1, scale);
    const int top = floorDiv(y - originY, scale), bottom = floorDiv(y - originY + picture->h - 1, scale);
    for (int my = std::max(0, top); my <= std::min(height - 1, bottom); ++my) {
      for (int mx = std::max(0, first); mx <= std::min(width - 1, last); ++mx) {
        unsigned sum[3] = {0, 0, 0};
        int covered = 0;
        // Walks the level pixels under one map pixel in the picture's own coordinates. At scale 4
        // with origin 0, a picture at x 42 first touches map pixel 10, where sx runs from -2 to 1:
        // the two negative columns are skipped, and at most half of the map pixel is covered.
        for (int sy = my * scale + originY - y; sy < (my + 1) * scale + originY - y; ++sy) {
          if (sy < 0 || sy >= picture->h) continue;
          for (int sx = mx * scale + originX - x; sx < (mx + 1) * scale + originX - x; ++sx) {
            Uint32 rgb = 0;
            // The bounds are tested before readPixel, which does no check of its own.
            if (sx < 0 || sx >= picture->w || !readPixel(picture, sx, sy, key, rgb)) continue;
            sum[0] += rgb >> 16;
            sum[1] += (rgb >> 8) & 0xFF;
            sum[2] += rgb & 0xFF;
            ++covered;
          }
        }
        // With nothing covered, the map pixel keeps its colour.
        if (covered > 0) blend(mx, my, sum, covered);
      }
    }
    SDL_UnlockSurface(picture);
  }

  // A solid box in level pixels, for what has no picture of its own.
  void box(int x, int y, int w, int h, Uint32 rgb) {
    // Unlike paint, this overwrites each map pixel the box touches in full, so even a small box
    // stays visible at a coarse scale.
    for (int my = std::max(0, floorDiv(y - originY, scale)); my <= std::min(height - 1, floorDiv(y - originY + h - 1, scale)); ++my)
      for (int mx = std::max(0, floorDiv(x - originX, scale)); mx <= std::min(width - 1, floorDiv(x - originX + w - 1, scale)); ++mx)
        pixels[static_cast<size_t>(my) * width + mx] = rgb;
  }

  // The result is not clamped: a place outside the area gives a coordinate outside the map.
  int mapX(int levelX) const { return floorDiv(levelX - originX, scale); }
  int mapY(int levelY) const { return floorDiv(levelY - originY, scale); }

  // The order of these members matters: they are initialised as declared, and width and height
  // must be set before pixels takes its size from them.
  const int scale, originX, originY, width, height;
  std::vector<Uint32> pixels;

 private:
  // Rounds down for negative values too. With b = 4, -1 gives -1, where plain division would give
  // 0 and shift what lies left of or above the origin by one map pixel.
  static int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

  void blend(int mx, int my, const unsigned sum[3], int covered) {
    Uint32& out = pixels[static_cast<size_t>(my) * width + mx];
    // Level pixels the picture left open count with the colour already there. At scale 4 the area
    // is 16: 8 covered pixels of red 200 over red 100 give (1600 + 100 * 8) / 16 = 150.
    const unsigned area = static_cast<unsigned>(scale * scale), rest = area - static_cast<unsigned>(covered);
    const unsigned under[3] = {out >> 16, (out >> 8) & 0xFF, out & 0xFF};
    Uint32 result = 0;
    // Shifting by 8 before adding each channel puts red, the first, in the top byte.
    for (int c = 0; c < 3; ++c) result = result << 8 | ((sum[c] + under[c] * rest) / area);
    out = result;
  }
};

void growArea(tArea& area, bool& any, int x, int y, int w, int h) {
  // The - 1 keeps a box that ends on a cell border out of the next cell: x 80 with width 40 ends
  // at pixel 119, still column 2.
  const int firstColumn = std::max(0, x / TILE_SIZE), lastColumn = std::min(LEVEL_COLUMNS - 1, (x + w - 1) / TILE_SIZE);
  const int firstRow = std::max(0, y / TILE_SIZE), lastRow = std::min(LEVEL_ROWS - 1, (y + h - 1) / TILE_SIZE);
  // The first box replaces the area instead of widening it; otherwise the default zeros would pull
  // column 0 and row 0 into every map.
  if (!any) {
    area = {firstColumn, lastColumn, firstRow, lastRow};
    any = true;
    return;
  }
  area.firstColumn = std::min(area.firstColumn, firstColumn);
  area.lastColumn = std::max(area.lastColumn, lastColumn);
  area.firstRow = std::min(area.firstRow, firstRow);
  area.lastRow = std::max(area.lastRow, lastRow);
}

template <class List>
void growByWalkers(tArea& area, bool& any, const List& list) {
  // Walkers count as one tile whatever their real size, so a larger one may be cut at the map's
  // edge.
  for (int i = 0; i < list.count; ++i) growArea(area, any, list.items[i]->x, list.items[i]->y, TILE_SIZE, TILE_SIZE);
}

template <class List>
void paintWalkers(cCanvas& canvas, const List& list, SDL_Surface* picture) {
  for (int i = 0; i < list.count; ++i) canvas.paint(picture, list.items[i]->x, list.items[i]->y);
}

void paintBackground(cCanvas& canvas, const cLevel& level) {
  // The mask drops whatever sits above the 24 colour bits, as the canvas holds plain 0xRRGGBB
  // values.
  canvas.fill(level.bgColor & 0xFFFFFF);
  SDL_Surface* picture = level.textures[BACKGROUND_SLOT];
  if (!level.hasBackground || !picture) return;
  // The game shows the picture behind every view: here it is laid once per screen.
  for (int y = canvas.originY; y < canvas.originY + canvas.height * canvas.scale; y += BACKGROUND_H)
    for (int x = canvas.originX - canvas.originX % BACKGROUND_W; x < canvas.originX + canvas.width * canvas.scale;
         x += BACKGROUND_W)
      canvas.paint(picture, x, y);
}

void paintCells(cCanvas& canvas, const cLevel& level, const tArea& area) {
  for (int column = area.firstColumn; column <= area.lastColumn; ++column) {
    for (int row = area.firstRow; row <= area.lastRow; ++row) {
      const int cell = column * LEVEL_ROWS + row;
      const int x = column * TILE_SIZE, y = row * TILE_SIZE;
      // The coin goes first, so a tile or block in the same cell is painted over it.
      if (level.coinMarks[cell]) canvas.paint(level.blockPictures[COIN_PICTURE], x, y);
      // A tile takes precedence: a block is painted only where the tile is 0. The range checks
      // keep both values inside their picture tables.
      const int tile = level.tiles[cell], code = level.bonus[cell];
      if (tile > 0 && tile < TEXTURE_SLOTS)
        canvas.paint(level.textures[tile], x, y);
      else if (tile == 0 && code > 0 && code < BLOCK_PICTURES)
        canvas.paint(level.blockPictures[code], x, y);
    }
  }
}

// Walkers are shown by one fixed picture per kind, at their present position. Later calls paint
// over earlier ones where objects overlap.
void paintObjects(cCanvas& canvas) {
  paintWalkers(canvas, GameState.mumpels, GameState.mumpelPictures[0]);
  paintWalkers(canvas, GameState.mumpelBigs, GameState.mumpelBigPictures[0]);
  paintWalkers(canvas, GameState.spinies, GameState.spinyPictures[0]);
  paintWalkers(canvas, GameState.turtles, GameState.turtlePictures[TURTLE_LEFT]);
  paintWalkers(canvas, GameState.turtleFlies, GameState.turtlePictures[FLY_LEFT]);
  paintWalkers(canvas, GameState.killerBlumes, GameState.killerBlumePictures[0]);
  paintWalkers(canvas, GameState.cannons, GameState.cannonPictures[0]);
  paintWalkers(canvas, GameState.bretts, GameState.brettPicture);
  // The picture is borrowed from the first fireball; without one this is null, and paint leaves
  // the circles out.
  SDL_Surface* fireball = GameState.fireballs[0] ? GameState.fireballs[0]->pictures[FIREBALL_PICTURE] : nullptr;
  for (int i = 0; i < GameState.fireCircles.count; ++i) {
    const cFireCircle& circle = *GameState.fireCircles.items[i];
    canvas.paint(fireball, circle.centerX, circle.centerY);
  }
  const cFires& fires = *GameState.fires;
  for (int i = 0; i < fires.count; ++i) canvas.box(fires.fireX[i], fires.fireY[i], FIRE_BOX, FIRE_BOX, 0xFF6000);
  if (GameState.graxor) canvas.paint(GameState.graxor->bossPictures[0], GameState.graxor->x, GameState.graxor->y);
}

// The masks match the canvas's 0xRRGGBB layout, so pixels are copied without conversion, and the
// mark colours can later serve as raw pixel values. The caller owns the surface.
SDL_Surface* toSurface(const cCanvas& canvas) {
  SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, canvas.width, canvas.height, 32, 0xFF0000, 0xFF00, 0xFF, 0);
  if (!surface) return nullptr;
  SDL_LockSurface(surface);
  // Copied row by row, because the surface's pitch may be wider than its visible pixels.
  for (int y = 0; y < canvas.height; ++y)
    std::copy_n(&canvas.pixels[static_cast<size_t>(y) * canvas.width], canvas.width,
                reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch));
  SDL_UnlockSurface(surface);
  return surface;
}

void outline(SDL_Surface* map, int x, int y, int w, int h, Uint32 rgb) {
  // At least 2 pixels each way, so that opposite sides never fall on the same line.
  w = std::max(w, 2);
  h = std::max(h, 2);
  SDL_Rect sides[4] = {{static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(w), 1},
                       {static_cast<Sint16>(x), static_cast<Sint16>(y + h - 1), static_cast<Uint16>(w), 1},
                       {static_cast<Sint16>(x), static_cast<Sint16>(y), 1, static_cast<Uint16>(h)},
                       {static_cast<Sint16>(x + w - 1), static_cast<Sint16>(y), 1, static_cast<Uint16>(h)}};
  for (SDL_Rect& side : sides) SDL_FillRect(map, &side, rgb);
}

// A mark around a box given in level pixels, its label above it.
void mark(SDL_Surface* map, const cCanvas& canvas, int x, int y, int w, int h, Uint32 rgb, const std::string& label) {
  const int left = canvas.mapX(x), top = canvas.mapY(y);
  // Sizes are rounded up: a 38-pixel wide hero at scale 4 gets (38 + 3) / 4 = 10 map pixels.
  outline(map, left, top, (w + canvas.scale - 1) / canvas.scale, (h + canvas.scale - 1) / canvas.scale, rgb);
  // The label sits 9 pixels above the box, or at the top edge when there is no room. drawText is
  // given the colour with alpha in the lowest byte, so 0x30FF30 becomes 0x30FF30FF.
  drawText(map, left, std::max(0, top - 9), label.c_str(), rgb << 8 | LABEL_ALPHA);
}

// A fire circle's chain sweeps a round of its length: the round is drawn as dots.
void markReach(SDL_Surface* map, const cCanvas& canvas) {
  for (int i = 0; i < GameState.fireCircles.count; ++i) {
    const cFireCircle& circle = *GameState.fireCircles.items[i];
    const double radius = FIRE_CIRCLE_SPACING * circle.ballCount;
    // A dot every 4 degrees makes 90 per circle. Sine goes to x and cosine to y, so the first dot
    // lies straight below the centre.
    for (int degree = 0; degree < 360; degree += 4) {
      const double radians = degree * 0.017453292519943295;
      SDL_Rect dot = {static_cast<Sint16>(canvas.mapX(circle.centerX + static_cast<int>(radius * std::sin(radians)))),
                      static_cast<Sint16>(canvas.mapY(circle.centerY + static_cast<int>(radius * std::cos(radians)))), 1, 1};
      SDL_FillRect(map, &dot, REACH_MARK);
    }
  }
}

void markPlaces(SDL_Surface* map, const cCanvas& canvas, const cLevel& level) {
  // Starts are marked without a check, whereas an exit with x 0 is taken as unused and skipped.
  for (int i = 0; i < START_ENTRIES; ++i)
    mark(map, canvas, level.starts[i].x, level.starts[i].y, HERO_WIDTH, HERO_HEIGHT, START_MARK, "S" + std::to_string(i));
  for (int i = 0; i < START_ENTRIES; ++i)
    if (level.exits[i].x != 0)
      mark(map, canvas, level.exits[i].x, level.exits[i].y, TILE_SIZE, TILE_SIZE, EXIT_MARK, "E" + std::to_string(i));
  for (int cell = 0; cell < LEVEL_CELLS; ++cell) {
    const int code = level.bonus[cell];
    // The tile test matches paintCells: where a tile fills the cell, its bonus code is not marked.
    if (level.tiles[cell] == 0 && (code == INVISIBLE_BOX || code == HIDDEN_LIFE))
      mark(map, canvas, cell / LEVEL_ROWS * TILE_SIZE, cell % LEVEL_ROWS * TILE_SIZE, TILE_SIZE, TILE_SIZE, HIDDEN_MARK,
           code == HIDDEN_LIFE ? "1up" : "");
  }
  if (level.castle.present) mark(map, canvas, level.castle.x, level.castle.y, CASTLE_WIDTH, CASTLE_HEIGHT, CASTLE_MARK, "castle");
  markReach(map, canvas);
}

}  // namespace

// Needs GameState.level and GameState.fires to be set, as both are read without a check.
tArea usedArea() {
  const cLevel& level = *GameState.level;
  tArea area;
  bool any = false;
  for (int column = 0; column < LEVEL_COLUMNS; ++column)
    for (int row = 0; row < LEVEL_ROWS; ++row) {
      const int cell = column * LEVEL_ROWS + row;
      if (level.tiles[cell] || level.bonus[cell] || level.coinMarks[cell])
        growArea(area, any, column * TILE_SIZE, row * TILE_SIZE, TILE_SIZE, TILE_SIZE);
    }
  growByWalkers(area, any, GameState.mumpels);
  growByWalkers(area, any, GameState.mumpelBigs);
  growByWalkers(area, any, GameState.spinies);
  growByWalkers(area, any, GameState.turtles);
  growByWalkers(area, any, GameState.turtleFlies);
  growByWalkers(area, any, GameState.killerBlumes);
  growByWalkers(area, any, GameState.cannons);
  growByWalkers(area, any, GameState.bretts);
  // Just the centre counts, so dots of the chain's reach may fall beyond the map's edge.
  for (int i = 0; i < GameState.fireCircles.count; ++i)
    growArea(area, any, GameState.fireCircles.items[i]->centerX, GameState.fireCircles.items[i]->centerY, 1, 1);
  for (int i = 0; i < GameState.fires->count; ++i)
    growArea(area, any, GameState.fires->fireX[i], GameState.fires->fireY[i], TILE_SIZE, TILE_SIZE);
  if (GameState.graxor) growArea(area, any, GameState.graxor->x, GameState.graxor->y, TILE_SIZE, TILE_SIZE);
  // A start can take in two rows: the hero is 42 pixels high, so a start at y 80 reaches pixel 121
  // and covers rows 2 and 3.
  for (const tStart& start : level.starts) growArea(area, any, start.x, start.y, HERO_WIDTH, HERO_HEIGHT);
  for (const tExit& exit : level.exits)
    if (exit.x != 0) growArea(area, any, exit.x, exit.y, TILE_SIZE, TILE_SIZE);
  if (level.castle.present) growArea(area, any, level.castle.x, level.castle.y, CASTLE_WIDTH, CASTLE_HEIGHT);
  return area;
}

SDL_Surface* renderMap(int scale, tArea* usedOut) {
  // Keeps the divisions by scale valid: 0 becomes 1, and a map pixel never stands for more than
  // one tile.
  scale = std::clamp(scale, 1, MAX_SCALE);
  const cLevel& level = *GameState.level;
  const tArea area = usedArea();
  // Filled in before anything can fail, so the caller gets the area even when the result is
  // nullptr.
  if (usedOut) *usedOut = area;
  cCanvas canvas(area, scale);
  paintBackground(canvas, level);
  paintCells(canvas, level, area);
  paintObjects(canvas);
  // The castle stands in front of the cells, as the game draws it after them.
  if (level.castle.present)
    canvas.paint(level.castle.big ? level.bigCastlePicture : level.smallCastlePicture, level.castle.x, level.castle.y);
  SDL_Surface* map = toSurface(canvas);
  if (map) markPlaces(map, canvas, level);
  return map;
}

// Accepts a null picture and returns false, so a failed renderMap can be passed straight in.
bool savePng(SDL_Surface* picture, const std::string& path) {
  if (!picture || SDL_LockSurface(picture) != 0) return false;
  std::vector<unsigned char> rgb(static_cast<size_t>(picture->w) * picture->h * 3);
  for (int y = 0; y < picture->h; ++y)
    for (int x = 0; x < picture->w; ++x) {
      // Stays 0 when readPixel reports a transparent pixel, which therefore comes out black.
      Uint32 value = 0;
      readPixel(picture, x, y, 0, value);
      unsigned char* out = &rgb[(static_cast<size_t>(y) * picture->w + x) * 3];
      out[0] = static_cast<unsigned char>(value >> 16);
      out[1] = static_cast<unsigned char>(value >> 8);
      out[2] = static_cast<unsigned char>(value);
    }
  SDL_UnlockSurface(picture);
  // The buffer has no padding between rows, so the stride is exactly three bytes per pixel of
  // width.
  return stbi_write_png(path.c_str(), picture->w, picture->h, 3, rgb.data(), picture->w * 3) != 0;
}

}  // namespace levelmap
