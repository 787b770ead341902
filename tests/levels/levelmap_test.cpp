/*
 * Loads a small level whose pictures are plain colours, renders it as a map at several scales and
 * samples single pixels to see what was drawn where. The map begins at the first cell in use, not
 * at the level's corner, so level pixels are shifted and then divided by the scale before they are
 * looked up. A separate test writes a picture as PNG and reads its header back.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "level/levelfixture.h"
#include "levelmap.h"

namespace {

// The same colour as BGCOLOR 4210752 in the level below, which is 0x404040 in decimal.
constexpr Uint32 GREY = 0x404040;

// A red tile at cell (5, 10), a box at (7, 9), a coin at (9, 8), a walker at (12, 10), every
// start at pixel (200, 358), a pipe exit at (600, 400) and a castle from (800, 40).
constexpr const char* FIXTURE_LEVEL =
    "TEXTURE red.bmp\n"
    "BGCOLOR 4210752\n"
    "START 0 200 358 0\nSTART 1 200 358 0\nSTART 2 200 358 0\nSTART 3 200 358 0\nSTART 4 200 358 0\n"
    "EXIT 0 600 400 lvl 0 1\n"
    "CASTLE 800 40 0 lvl 0\n"
    "::TILES-> BEGIN\n5 10 1\n::TILES-> END\n"
    "::BONUS-> BEGIN\n7 9 2\n::BONUS-> END\n"
    "::COIN-> BEGIN\n9 8\n::COIN-> END\n"
    "MUMPEL 12 10\n";

// The tile and the starts at x 200 set the left edge, 200 / 40 = 5. The castle's top at y 40 sets
// the first row, and the tile, walker and exit lie on the last.
constexpr int FIRST_COLUMN = 5;
// The castle's last pixel is 800 + 560 - 1 = 1359, and 1359 / 40 gives 33.
constexpr int LAST_COLUMN = 33;  // the castle's 560 pixels from x 800
constexpr int FIRST_ROW = 1;
constexpr int LAST_ROW = 10;

struct Thing {
  const char* what;
  int x, y;  // a level pixel inside it
  Uint32 rgb;
};

// Pixels well inside each thing, away from the marks drawn around starts, exits and the castle.
constexpr Thing THINGS[] = {
    {"tile", 5 * 40 + 20, 10 * 40 + 30, RED},     {"box", 7 * 40 + 20, 9 * 40 + 20, YELLOW},
    {"coin", 9 * 40 + 20, 8 * 40 + 20, GREEN},    {"walker", 12 * 40 + 20, 10 * 40 + 20, BLUE},
    {"castle", 800 + 280, 40 + 180, WHITE},       {"empty cell", 17 * 40 + 20, 5 * 40 + 20, GREY},
    {"cell left of the tile", 6 * 40 + 20, 10 * 40 + 20, GREY},
};

// Gives every kind of thing its own flat colour, so that one sampled pixel tells which was drawn.
// The parameter is the scale, in level pixels to one map pixel.
class LevelMap : public LevelTest, public ::testing::WithParamInterface<int> {
 protected:
  ScopedSlotPicture box{level.blockPictures[2], 40, 40, YELLOW};
  ScopedSlotPicture coin{level.blockPictures[10], 40, 40, GREEN};
  ScopedSlotPicture walker{GameState.mumpelPictures[0], 40, 40, BLUE};
  ScopedSlotPicture castle{level.smallCastlePicture, 560, 360, WHITE};

  void SetUp() override {
    LevelTest::SetUp();
    // The level names this file as its texture, so it is written before the level is loaded.
    writePicture("red.bmp", 40, 40, 255, 0, 0);
    load(FIXTURE_LEVEL);
  }

  // Returns 0xRRGGBB whatever the order of the channels in the surface, so results compare
  // directly with the colour constants. The map must have 32-bit pixels.
  static Uint32 pixelAt(SDL_Surface* map, int x, int y) {
    SDL_LockSurface(map);
    const Uint32 raw = reinterpret_cast<Uint32*>(static_cast<Uint8*>(map->pixels) + y * map->pitch)[x];
    SDL_UnlockSurface(map);
    Uint8 r, g, b;
    SDL_GetRGB(raw, map->format, &r, &g, &b);
    return static_cast<Uint32>(r) << 16 | g << 8 | b;
  }

  // The map pixel that stands for level pixel (x, y).
  static Uint32 mapped(SDL_Surface* map, int scale, int x, int y) {
    // At scale 10 the castle's sample (1080, 220) becomes ((1080 - 200) / 10, (220 - 40) / 10) =
    // (88, 18).
    return pixelAt(map, (x - FIRST_COLUMN * TILE_SIZE) / scale, (y - FIRST_ROW * TILE_SIZE) / scale);
  }
};

TEST_P(LevelMap, CoversTheCellsInUseAtItsScale) {
  const int scale = GetParam();
  levelmap::tArea area;
  SDL_Surface* map = levelmap::renderMap(scale, &area);
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(area.firstColumn, FIRST_COLUMN);
  EXPECT_EQ(area.lastColumn, LAST_COLUMN);
  EXPECT_EQ(area.firstRow, FIRST_ROW);
  EXPECT_EQ(area.lastRow, LAST_ROW);
  // 29 columns and 10 rows make 1160 by 400 level pixels, so 116 by 40 at scale 10.
  EXPECT_EQ(map->w, (LAST_COLUMN - FIRST_COLUMN + 1) * TILE_SIZE / scale);
  EXPECT_EQ(map->h, (LAST_ROW - FIRST_ROW + 1) * TILE_SIZE / scale);
  SDL_FreeSurface(map);
}

TEST_P(LevelMap, DrawsEachThingWhereTheLevelPutsIt) {
  const int scale = GetParam();
  SDL_Surface* map = levelmap::renderMap(scale);
  ASSERT_NE(map, nullptr);
  for (const Thing& thing : THINGS) EXPECT_EQ(mapped(map, scale, thing.x, thing.y), thing.rgb) << thing.what;
  SDL_FreeSurface(map);
}

TEST_P(LevelMap, MarksTheStartsTheExitAndTheCastle) {
  const int scale = GetParam();
  SDL_Surface* map = levelmap::renderMap(scale);
  ASSERT_NE(map, nullptr);
  const struct {
    const char* what;
    int x, y;  // the top-left corner of the marked box, in level pixels
    Uint32 rgb;
  } marks[] = {{"start", 200, 358, levelmap::START_MARK},
               {"exit", 600, 400, levelmap::EXIT_MARK},
               {"castle", 800, 40, levelmap::CASTLE_MARK}};
  // The sample lies about two map pixels below the corner at each scale, hence the factor in y: at
  // scale 4 the castle's is map pixel (150, 2).
  for (const auto& mark : marks) {
    // The outline's left side runs down from the corner.
    EXPECT_EQ(mapped(map, scale, mark.x, mark.y + 2 * scale), mark.rgb) << mark.what;
  }
  SDL_FreeSurface(map);
}

INSTANTIATE_TEST_SUITE_P(Scales, LevelMap, ::testing::Values(1, 4, 10));

class LevelMapFile : public LevelTest {};

// Unequal sides of 37 and 11 reveal a swapped width and height.
TEST_F(LevelMapFile, IsWrittenAsAPngOfTheMapsSize) {
  SDL_Surface* picture = SDL_CreateRGBSurface(SDL_SWSURFACE, 37, 11, 32, 0xFF0000, 0xFF00, 0xFF, 0);
  ASSERT_NE(picture, nullptr);
  ASSERT_TRUE(levelmap::savePng(picture, "map.png"));
  SDL_FreeSurface(picture);
  std::ifstream in("map.png", std::ios::binary);
  // Just enough bytes to reach the end of the height; a shorter file fails the read and the check
  // after it.
  unsigned char header[24] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  ASSERT_TRUE(in.good());
  EXPECT_EQ(std::string(reinterpret_cast<char*>(header) + 1, 3), "PNG");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(header) + 12, 4), "IHDR");
  const auto bigEndian = [&](int at) { return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3]; };
  EXPECT_EQ(bigEndian(16), 37);
  EXPECT_EQ(bigEndian(20), 11);
}

}  // namespace
