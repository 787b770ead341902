// Every file the game loads must exist in the built data tree, load without the error-picture
// fallback, and have the size its rules depend on.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frontend/ending.h"
#include "frontend/menu.h"
#include "harness.h"
#include "levelcompiler.h"
#include "contrast.h"
#include "shell/assets.h"
#include "shell/gamestate.h"
#include "shell/text.h"

namespace fs = std::filesystem;

namespace {

constexpr int ANY = -1;

struct ExpectedPicture {
  std::string path;
  int w, h;
};

// The hero: 38 wide in every form, 42 small, 75 big and fire, 34 ducking.
std::vector<ExpectedPicture> heroPictures() {
  std::vector<ExpectedPicture> list;
  const char* forms[] = {"small", "big", "fire"};
  const char* frames[] = {"player1r.png", "player2r.png", "player3r.png", "downr.png",
                          "player1l.png", "player2l.png", "player3l.png", "downl.png"};
  for (const char* form : forms)
    for (const char* frame : frames) {
      std::string name = std::string("data/gfx/characters/") + form + "/" + frame;
      bool duck = name.find("/down") != std::string::npos;
      bool small = name.find("/small/") != std::string::npos;
      list.push_back({name, 38, duck ? 34 : small ? 42 : 75});
    }
  return list;
}

const ExpectedPicture FIXED_PICTURES[] = {
    {"data/gfx/error", ANY, ANY},
    {"data/gfx/bonus/crackstone.png", 40, 40},
    {"data/gfx/bonus/crackstone2.png", 40, 40},
    {"data/gfx/bonus/box.png", 40, 40},
    {"data/gfx/bonus/boxempty.png", 40, 40},
    {"data/gfx/bonus/invis.png", 40, 40},
    {"data/gfx/bonus/stern.png", 40, 40},
    {"data/gfx/bonus/pilz.png", 40, 40},
    {"data/gfx/bonus/blume.png", 40, 40},
    {"data/gfx/bonus/life.png", 40, 40},
    {"data/gfx/bonus/COIN1.png", 40, 40},
    {"data/gfx/bonus/COIN2.png", 40, 40},
    {"data/gfx/bonus/COIN3.png", 40, 40},
    {"data/gfx/bonus/COIN4.png", 40, 40},
    {"data/gfx/bonus/axe.png", 40, 40},
    {"data/gfx/bonus/crackedlong.png", 40, 40},
    {"data/gfx/bonus/fire1.png", ANY, ANY},
    {"data/gfx/bonus/fire2.png", ANY, ANY},
    {"data/gfx/bonus/cracked.png", ANY, ANY},
    {"data/gfx/bonus/cracked2.png", ANY, ANY},
    {"data/gfx/bonus/flag.PNG", ANY, ANY},
    {"data/gfx/story/help.png", 250, 44},
    {"data/gfx/fire1.png", 20, 20},
    {"data/gfx/fire2.png", 20, 20},
    {"data/gfx/fire3.png", 20, 20},
    {"data/gfx/fire4.png", 20, 20},
    {"data/gfx/effects/fire.png", 40, 65},
    {"data/gfx/effects/glid_0.png", ANY, ANY},
    {"data/gfx/effects/glid_1.png", ANY, ANY},
    {"data/gfx/effects/glid_2.png", ANY, ANY},
    {"data/gfx/effects/glid_3.png", ANY, ANY},
    {"data/gfx/characters/mumpel1.png", 40, 40},
    {"data/gfx/characters/mumpel2.png", 40, 40},
    {"data/gfx/characters/mumpel3.png", 40, 40},
    {"data/gfx/characters/mumpelbig1.png", ANY, ANY},
    {"data/gfx/characters/mumpelbig2.png", ANY, ANY},
    {"data/gfx/characters/mumpelbig3.png", ANY, ANY},
    {"data/gfx/characters/spiny1.png", 40, 40},
    {"data/gfx/characters/spiny2.png", 40, 40},
    {"data/gfx/characters/spiny3.png", 40, 40},
    {"data/gfx/characters/spiny4.png", 40, 40},
    {"data/gfx/characters/turtle/turtlel1.png", ANY, ANY},
    {"data/gfx/characters/turtle/turtlel2.png", ANY, ANY},
    {"data/gfx/characters/turtle/turtler1.png", ANY, ANY},
    {"data/gfx/characters/turtle/turtler2.png", ANY, ANY},
    {"data/gfx/characters/turtle/flyl1.png", ANY, ANY},
    {"data/gfx/characters/turtle/flyl2.png", ANY, ANY},
    {"data/gfx/characters/turtle/flyr1.png", ANY, ANY},
    {"data/gfx/characters/turtle/flyr2.png", ANY, ANY},
    {"data/gfx/characters/turtle/shell1.png", ANY, ANY},
    {"data/gfx/characters/turtle/shell2.png", ANY, ANY},
    {"data/gfx/characters/turtle/shell3.png", ANY, ANY},
    {"data/gfx/characters/turtle/shell4.png", ANY, ANY},
    {"data/gfx/characters/pirnaha1.PNG", 40, ANY},
    {"data/gfx/characters/pirnaha2.PNG", 40, ANY},
    {"data/gfx/characters/cannon.png", 40, 40},
    {"data/gfx/characters/cannon_bulletl.png", ANY, ANY},
    {"data/gfx/characters/cannon_bulletr.png", ANY, ANY},
    {"data/gfx/characters/brett.png", ANY, ANY},
    {"data/gfx/characters/graxor1.png", ANY, ANY},
    {"data/gfx/characters/graxor2.png", ANY, ANY},
    {"data/gfx/characters/hammer1.png", ANY, ANY},
    {"data/gfx/characters/hammer2.png", ANY, ANY},
    {"data/gfx/characters/hammer3.png", ANY, ANY},
    {"data/gfx/characters/hammer4.png", ANY, ANY},
    {"data/gfx/background/bush1.png", ANY, ANY},
    {"data/gfx/background/bush2.png", ANY, ANY},
    {"data/gfx/background/bush3.png", ANY, ANY},
    {"data/gfx/background/bush4.png", ANY, ANY},
    {"data/gfx/background/bush5.png", ANY, ANY},
    {"data/gfx/background/bush6.png", ANY, ANY},
    {"data/gfx/background/cloud1.png", ANY, ANY},
    {"data/gfx/background/cloud2.png", ANY, ANY},
    {"data/gfx/background/day.png", 640, 480},
    {"data/gfx/background/underground.png", 640, 480},
    {"data/gfx/background/castle.png", 640, 480},
    {"data/gfx/background/night.png", 640, 480},
    {"data/gfx/background/desert.png", 640, 480},
    {"data/gfx/background/sky.png", 640, 480},
    {"data/gfx/background/hills.png", 640, 480},
    {"data/gfx/background/meadow.png", 640, 480},
    {"data/gfx/background/forest.png", 640, 480},
    {"data/gfx/background/underworld.png", 640, 480},
    {"data/gfx/background/heights.png", 640, 480},
    {"data/gfx/background/bighills.png", 640, 480},
    {"data/gfx/background/cave.png", 640, 480},
    {"data/gfx/background/pipeworks.png", 640, 480},
    {"data/gfx/background/dusk.png", 640, 480},
    {"data/gfx/background/deepcastle.png", 640, 480},
    {"data/gfx/background/cloudsea.png", 640, 480},
    {"data/gfx/tiles/smallcastle.PNG", 560, 360},
    {"data/gfx/tiles/bigcastle.PNG", 560, 360},
    {"data/gfx/menu/levellistback.png", ANY, ANY},
    {"data/gfx/menu/levellist.png", ANY, ANY},
    {"data/gfx/menu/newgame.png", ANY, ANY},
    {"data/gfx/menu/load.png", ANY, ANY},
    {"data/gfx/menu/bloody.png", ANY, ANY},
    {"data/gfx/menu/bloodn.png", ANY, ANY},
    {"data/gfx/menu/soundn.png", ANY, ANY},
    {"data/gfx/menu/soundy.png", ANY, ANY},
    {"data/gfx/menu/allsoundy.png", ANY, ANY},
    {"data/gfx/menu/exit.png", ANY, ANY},
    {"data/gfx/menu/tumbro.png", ANY, ANY},
    {"data/gfx/menu/arrow.png", ANY, ANY},
    {"data/gfx/menu/saved.jpg", 640, 480},
    {"data/gfx/menu/insctructions.jpg", 640, 480},
    {"data/gfx/story/outro1", 640, 480},
    {"data/gfx/story/outro2", 640, 480},
    {"data/gfx/story/outro3", 640, 480},
    {"data/gfx/story/outro4", 640, 480},
    {"data/gfx/story/outro5", 640, 480},
    {"data/gfx/story/outro6", 640, 480},
};

const char* const TUNES[] = {
    "data/sfx/star.mid",           "data/sfx/music/megagroove.mid", "data/sfx/music/ending.mid",
    "data/sfx/music/graxor1.mid",  "data/sfx/music/graxor2.mid",    "data/sfx/music/graxor3.mid",
    "data/sfx/music/reggae.mid",   "data/sfx/music/overland.mid",   "data/sfx/music/underground.mid",
    "data/sfx/music/castle.mid",   "data/sfx/music/sky.mid",        "data/sfx/music/desert.mid",
    "data/sfx/music/night.mid",    "data/sfx/music/pipeworks.mid",  "data/sfx/music/deepcastle.mid",
    "data/sfx/music/lifts.mid",    "data/sfx/music/heights.mid",    "data/sfx/music/underworld.mid",
    "data/sfx/music/citadel.mid",
};

std::string firstBytes(const char* path, size_t n) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes(n, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(n));
  bytes.resize(static_cast<size_t>(in.gcount()));
  return bytes;
}

// Loads with SDL_image directly: the game's loader would hide a broken file behind the error picture.
SDL_Surface* loadPicture(const char* path) { return IMG_Load(path); }

Uint32 pixelAt(SDL_Surface* s, int x, int y) {
  SDL_LockSurface(s);
  Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
  Uint32 pixel = 0;
  std::memcpy(&pixel, p, s->format->BytesPerPixel);
  SDL_UnlockSurface(s);
  return pixel;
}

bool opaqueAt(SDL_Surface* s, int x, int y) {
  Uint8 r, g, b;
  SDL_GetRGB(pixelAt(s, x, y), s->format, &r, &g, &b);
  return !(r == 255 && g == 0 && b == 255);
}

class DataTree : public ::testing::Test {
 protected:
  ScopedGameDir inGameTree;
};

TEST_F(DataTree, EveryPictureLoadsWithTheSizeItsRulesNeed) {
  std::vector<ExpectedPicture> all(std::begin(FIXED_PICTURES), std::end(FIXED_PICTURES));
  std::vector<ExpectedPicture> hero = heroPictures();
  all.insert(all.end(), hero.begin(), hero.end());
  for (const ExpectedPicture& expected : all) {
    SCOPED_TRACE(expected.path);
    SDL_Surface* picture = loadPicture(expected.path.c_str());
    ASSERT_NE(picture, nullptr) << IMG_GetError();
    if (expected.w != ANY) {
      EXPECT_EQ(picture->w, expected.w);
    }
    if (expected.h != ANY) {
      EXPECT_EQ(picture->h, expected.h);
    }
    SDL_FreeSurface(picture);
  }
}

TEST_F(DataTree, PicturesAreStoredInTheFormatTheirNamesPromise) {
  const char* jpegs[] = {"data/gfx/menu/saved.jpg", "data/gfx/menu/insctructions.jpg"};
  for (const char* path : jpegs) {
    EXPECT_EQ(firstBytes(path, 3), "\xFF\xD8\xFF") << path;
  }
  const char* bare[] = {"data/gfx/error", "data/gfx/story/outro1", "data/gfx/story/outro6"};
  for (const char* path : bare) {
    EXPECT_EQ(firstBytes(path, 4), "\x89PNG") << path;
  }
}

// The story's first picture tells of the bridge breaking and the boss falling into the fire:
// it shows him in the gap under the bridge's height, and fire below.
TEST_F(DataTree, TheFirstEndingPictureShowsTheBossFallingIntoTheFire) {
  SDL_Surface* card = loadPicture("data/gfx/story/outro1");
  ASSERT_NE(card, nullptr);
  const auto colourAt = [&](int x, int y) {
    Uint8 r, g, b;
    SDL_GetRGB(pixelAt(card, x, y), card->format, &r, &g, &b);
    return std::array<int, 3>{r, g, b};
  };
  // The boss's scales: clearly green, between the towers and below the bridge's top at y 300.
  int green = 0;
  for (int y = 300; y < 400; ++y)
    for (int x = 200; x < 440; ++x) {
      const auto [r, g, b] = colourAt(x, y);
      green += g > 120 && g > r + 30 && g > b + 30;
    }
  EXPECT_GT(green, 2000) << "the boss's green in the gap under the bridge";
  // The fire: the bottom band between the towers glows red and yellow.
  int hot = 0, all = 0;
  for (int y = 420; y < 480; y += 2)
    for (int x = 100; x < 500; x += 2, ++all) {
      const auto [r, g, b] = colourAt(x, y);
      hot += r > 180 && r >= g && g > b;
    }
  EXPECT_GT(hot, all * 3 / 4) << "fire below the bridge";
  SDL_FreeSurface(card);
}

struct SizeRelation {
  const char* what;
  const char* path;
  int minW, maxW, minH, maxH;
};

TEST_F(DataTree, SizesFitTheGamesGeometry) {
  const SizeRelation relations[] = {
      // The arrow at x 160 reaches into the items at x 200 and fits in the gap between two items.
      {"arrow", "data/gfx/menu/arrow.png", 41, 200, 1, 60 - 46},
      {"menu item", "data/gfx/menu/newgame.png", 100, 440, 30, 46},
      {"title above the first item at y 80", "data/gfx/menu/tumbro.png", 100, 440, 20, 64},
      {"walker", "data/gfx/characters/mumpel1.png", 36, 44, 36, 44},
      {"big walker", "data/gfx/characters/mumpelbig1.png", 50, 120, 50, 120},
      {"turtle taller than wide", "data/gfx/characters/turtle/turtlel1.png", 30, 44, 45, 79},
      {"flying turtle", "data/gfx/characters/turtle/flyl2.png", 30, 44, 45, 79},
      {"shell lower than a tile", "data/gfx/characters/turtle/shell1.png", 30, 44, 24, 39},
      {"plant fills its 44-pixel rise", "data/gfx/characters/pirnaha1.PNG", 40, 40, 44, 80},
      {"bullet", "data/gfx/characters/cannon_bulletr.png", 30, 44, 16, 28},
      {"platform a few tiles wide", "data/gfx/characters/brett.png", 80, 200, 12, 40},
      {"boss about two tiles", "data/gfx/characters/graxor1.png", 64, 100, 64, 119},
      {"hammer", "data/gfx/characters/hammer1.png", 12, 40, 12, 40},
      {"flag under the castle's left 70 pixels", "data/gfx/bonus/flag.PNG", 16, 45, 16, 60},
      {"level list back around the titles", "data/gfx/menu/levellistback.png", 380, 510, 300, 440},
  };
  for (const SizeRelation& r : relations) {
    SCOPED_TRACE(r.what);
    SDL_Surface* picture = loadPicture(r.path);
    ASSERT_NE(picture, nullptr) << r.path;
    EXPECT_GE(picture->w, r.minW);
    EXPECT_LE(picture->w, r.maxW);
    EXPECT_GE(picture->h, r.minH);
    EXPECT_LE(picture->h, r.maxH);
    SDL_FreeSurface(picture);
  }
}

TEST_F(DataTree, CastlesHaveTheirPoleWhereTheFlagSlides) {
  for (const char* path : {"data/gfx/tiles/smallcastle.PNG", "data/gfx/tiles/bigcastle.PNG"}) {
    SCOPED_TRACE(path);
    SDL_Surface* castle = loadPicture(path);
    ASSERT_NE(castle, nullptr);
    // The flag hangs at x 25 and slides from 40 to 280 pixels below the top: a pole left of it.
    for (int y = 40; y <= 320; y += 40) {
      bool pole = false;
      for (int x = 15; x < 25; ++x) pole = pole || opaqueAt(castle, x, y);
      EXPECT_TRUE(pole) << "no pole at y " << y;
    }
    // The hero walks into the hall about 300 pixels right of the pole and must vanish behind it.
    EXPECT_TRUE(opaqueAt(castle, 320, 340));
    EXPECT_FALSE(opaqueAt(castle, 100, 100));
    SDL_FreeSurface(castle);
  }
}

TEST_F(DataTree, LevelListBackHoldsTheSelectionBarAndTitles) {
  // Every row of the ending's full list lies on the light panel, from the bar's left end to the
  // end of the bar or of the row's title, whichever reaches further; the dark blue titles read
  // on it.
  SDL_Surface* back = loadPicture("data/gfx/menu/levellistback.png");
  ASSERT_NE(back, nullptr);
  for (int row = 0; row < ENDING_LEVELS; ++row) {
    const int titleEnd = LIST_TITLE_X + GLYPH_SIZE * static_cast<int>(std::strlen(ENDING_LEVEL_LIST[row].title));
    const int right = std::max(LIST_BAR_X + LIST_BAR_W, titleEnd);
    for (int y = LIST_BAR_Y + LIST_ROW * row; y < LIST_BAR_Y + LIST_ROW * row + LIST_BAR_H; y += 3)
      for (int x = LIST_BAR_X - 2; x < right + 2; ++x) {
        ASSERT_LT(x - LIST_BACK_X, back->w) << "row " << row << " reaches x " << right;
        ASSERT_LT(y - LIST_BACK_Y, back->h) << "row " << row;
        Uint8 r, g, b;
        SDL_GetRGB(pixelAt(back, x - LIST_BACK_X, y - LIST_BACK_Y), back->format, &r, &g, &b);
        EXPECT_GT(r + g + b, 3 * 200) << "frame under row " << row << " at x " << x;
        const Colour panel = {double(r), double(g), double(b)};
        EXPECT_GE(contrastRatio(inkOver(LIST_TITLE_COLOR, panel), panel), READABLE_CONTRAST)
            << "title of row " << row << " at x " << x;
      }
  }
  SDL_FreeSurface(back);
}

// A plate of its own colour would look chosen: only the arrow shows the choice, so every item
// picture has the same face beside its lettering.
TEST_F(DataTree, MenuPlatesShareOneLook) {
  const char* plates[] = {"data/gfx/menu/newgame.png", "data/gfx/menu/levellist.png", "data/gfx/menu/load.png",
                          "data/gfx/menu/bloody.png",  "data/gfx/menu/bloodn.png",    "data/gfx/menu/soundn.png",
                          "data/gfx/menu/soundy.png",  "data/gfx/menu/allsoundy.png", "data/gfx/menu/exit.png"};
  const int spots[][2] = {{3, 23}, {12, 10}, {12, 23}, {12, 36}, {120, 4}, {120, 42}, {228, 23}};
  SDL_Surface* first = loadPicture(plates[0]);
  ASSERT_NE(first, nullptr);
  for (const char* path : plates) {
    SDL_Surface* plate = loadPicture(path);
    ASSERT_NE(plate, nullptr) << path;
    ASSERT_EQ(plate->w, first->w) << path;
    ASSERT_EQ(plate->h, first->h) << path;
    for (const auto& spot : spots) {
      Uint8 r, g, b, r0, g0, b0;
      SDL_GetRGB(pixelAt(plate, spot[0], spot[1]), plate->format, &r, &g, &b);
      SDL_GetRGB(pixelAt(first, spot[0], spot[1]), first->format, &r0, &g0, &b0);
      EXPECT_TRUE(r == r0 && g == g0 && b == b0) << path << " differs from " << plates[0] << " at " << spot[0] << ", " << spot[1];
    }
    SDL_FreeSurface(plate);
  }
  SDL_FreeSurface(first);
}

// The picture never scrolls vertically: when the camera rises, its part below the floor line
// (screen y 400 with the camera on the level's bottom) shows above the ground. That part goes on
// with the scenery: no edge across the picture below which it sinks into the dark, and about as
// light as the scenery above the line. Every background is checked, found from the folder.
TEST_F(DataTree, BackgroundsGoOnBelowTheFloorLine) {
  constexpr int FLOOR_LINE = 400;
  constexpr int WINDOW = 8;            // rows averaged on each side of an edge: a mortar line is no edge
  constexpr double DARKER = 1.6;       // a step this much darker, as a contrast ratio, is an edge
  constexpr double EDGE_SHARE = 0.5;   // an edge across half of the columns is a band
  constexpr double KEPT_LIGHT = 0.4;   // mean luminance below the line against the 80 rows above it
  int backgrounds = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator("data/gfx/background")) {
    SDL_Surface* picture = loadPicture(entry.path().c_str());
    ASSERT_NE(picture, nullptr) << entry.path();
    if (picture->w < 640 || picture->h != 480) {  // scenery bushes and clouds
      SDL_FreeSurface(picture);
      continue;
    }
    ++backgrounds;
    const int w = picture->w, h = picture->h;
    // Column sums of luminance from the top, so that any run of rows is summed at once.
    std::vector<double> sums(static_cast<size_t>(w) * (h + 1), 0.0);
    auto sumAt = [&](int x, int y) -> double& { return sums[static_cast<size_t>(y) * w + x]; };
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        Uint8 r, g, b;
        SDL_GetRGB(pixelAt(picture, x, y), picture->format, &r, &g, &b);
        sumAt(x, y + 1) = sumAt(x, y) + relativeLuminance({double(r), double(g), double(b)});
      }
    double widest = 0;
    int edgeRow = 0;
    for (int y = FLOOR_LINE - 2 * WINDOW; y + WINDOW <= h; ++y) {
      int edges = 0;
      for (int x = 0; x < w; ++x) {
        const double above = (sumAt(x, y) - sumAt(x, y - WINDOW)) / WINDOW;
        const double below = (sumAt(x, y + WINDOW) - sumAt(x, y)) / WINDOW;
        edges += (above + 0.05) / (below + 0.05) > DARKER;
      }
      if (edges > widest * w) widest = edges / double(w), edgeRow = y;
    }
    EXPECT_LT(widest, EDGE_SHARE) << entry.path() << ": the picture sinks into the dark across " << widest * 100
                                  << " % of its width at y " << edgeRow << "; let the scenery go on down";
    double belowLine = 0, aboveLine = 0;
    for (int x = 0; x < w; ++x) {
      belowLine += sumAt(x, h) - sumAt(x, FLOOR_LINE);
      aboveLine += sumAt(x, FLOOR_LINE) - sumAt(x, FLOOR_LINE - (h - FLOOR_LINE));
    }
    EXPECT_GE(belowLine, KEPT_LIGHT * aboveLine) << entry.path() << ": its bottom is a dark band";
    SDL_FreeSurface(picture);
  }
  EXPECT_GE(backgrounds, 10);
}

// The level compiler spreads these pictures over the cells of their tile: each must be painted.
TEST_F(DataTree, EveryTileVariantTheCompilerUsesIsPainted) {
  for (const levelc::TileFamily& family : levelc::tileFamilies()) {
    std::vector<std::string> members = family.variants;
    members.push_back(family.tile);
    for (const std::string& name : members) {
      const std::string path = "data/gfx/tiles/" + name + ".png";
      SDL_Surface* tile = loadPicture(path.c_str());
      ASSERT_NE(tile, nullptr) << path;
      EXPECT_EQ(tile->w, 40) << path;
      EXPECT_EQ(tile->h, 40) << path;
      SDL_FreeSurface(tile);
    }
  }
}

TEST_F(DataTree, TheTileSetHasEveryListedTile) {
  std::ifstream source(std::string(TUMBRO_ASSETS) + "/tiles.txt");
  ASSERT_TRUE(source) << "tile list not found";
  std::string line;
  int listed = 0;
  while (std::getline(source, line)) {
    if (line.rfind("tile ", 0) != 0) continue;
    std::string name = line.substr(5, line.find(' ', 5) - 5);
    std::string path = "data/gfx/tiles/" + name + ".png";
    SCOPED_TRACE(path);
    SDL_Surface* tile = loadPicture(path.c_str());
    ASSERT_NE(tile, nullptr) << IMG_GetError();
    EXPECT_EQ(tile->w, 40);
    EXPECT_EQ(tile->h, 40);
    SDL_FreeSurface(tile);
    ++listed;
  }
  EXPECT_GE(listed, 40);
}

// Shadow tiles stand behind the score line in play: the line reads over every pixel of them as
// well as over the darkest backgrounds.
TEST_F(DataTree, ShadowTilesLetTheHudLineRead) {
  std::ifstream source(std::string(TUMBRO_ASSETS) + "/tiles.txt");
  ASSERT_TRUE(source) << "tile list not found";
  std::string line;
  int shadows = 0;
  while (std::getline(source, line)) {
    if (line.rfind("shadow ", 0) != 0) continue;
    const std::string path = "data/gfx/tiles/" + line.substr(7, line.find(' ', 7) - 7) + ".png";
    SCOPED_TRACE(path);
    SDL_Surface* tile = loadPicture(path.c_str());
    ASSERT_NE(tile, nullptr) << IMG_GetError();
    double lowest = 21;
    for (int y = 0; y < tile->h; ++y)
      for (int x = 0; x < tile->w; ++x) {
        if (!opaqueAt(tile, x, y)) continue;
        Uint8 r, g, b;
        SDL_GetRGB(pixelAt(tile, x, y), tile->format, &r, &g, &b);
        const Colour behind = {double(r), double(g), double(b)};
        lowest = std::min(lowest, contrastRatio(hudInkOver(behind), behind));
      }
    EXPECT_GE(lowest, READABLE_CONTRAST);
    SDL_FreeSurface(tile);
    ++shadows;
  }
  EXPECT_GE(shadows, 1);
}

class Audio : public DataTree {
 protected:
  void SetUp() override {
    int frequency, channels;
    Uint16 format;
    openedHere = Mix_QuerySpec(&frequency, &format, &channels) == 0;
    if (openedHere) {
      ASSERT_EQ(Mix_OpenAudio(44800, AUDIO_S16LSB, 2, 4096), 0) << Mix_GetError();
    }
  }
  void TearDown() override {
    if (openedHere) Mix_CloseAudio();
  }
  bool openedHere = false;
};

TEST_F(Audio, EveryEffectLoadsAndIsCleanAtBothEnds) {
  int deviceRate = 0, deviceChannels = 0;
  Uint16 deviceFormat = 0;
  ASSERT_NE(Mix_QuerySpec(&deviceRate, &deviceFormat, &deviceChannels), 0);
  for (int id = 0; id < SOUND_COUNT; ++id) {
    const char* path = SOUND_FILES[id];
    SCOPED_TRACE(path);
    Mix_Chunk* chunk = Mix_LoadWAV(path);
    ASSERT_NE(chunk, nullptr) << Mix_GetError();
    Mix_FreeChunk(chunk);

    SDL_AudioSpec wavFormat;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    ASSERT_NE(SDL_LoadWAV(path, &wavFormat, &buffer, &length), nullptr);
    EXPECT_EQ(wavFormat.format, AUDIO_S16LSB);
    // At the device's rate, so that loading it does not resample it (slow at start-up).
    EXPECT_EQ(wavFormat.freq, deviceRate);
    const Sint16* samples = reinterpret_cast<const Sint16*>(buffer);
    size_t count = length / 2;
    ASSERT_GT(count, 1000u);
    int peak = 0;
    for (size_t i = 0; i < count; ++i) peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    // Normalised, with room left for the music and the other channels under it (the rare
    // effects lower still); silent at the very ends so that starting or cutting it does not click.
    EXPECT_GT(peak, 4900);
    EXPECT_LT(peak, 16400);
    EXPECT_LT(std::abs(samples[0]), 200);
    EXPECT_LT(std::abs(samples[count - 1]), 200);
    // Short effects: none longer than three seconds.
    EXPECT_LT(count, static_cast<size_t>(wavFormat.freq) * wavFormat.channels * 3);
    SDL_FreeWAV(buffer);
  }
}

TEST_F(Audio, EveryTuneLoadsAsStandardMidi) {
  for (const char* path : TUNES) {
    SCOPED_TRACE(path);
    EXPECT_EQ(firstBytes(path, 4), "MThd");
    Mix_Music* music = Mix_LoadMUS(path);
    EXPECT_NE(music, nullptr) << Mix_GetError();
    if (music) Mix_FreeMusic(music);
  }
}

// What a standard MIDI file plays: every pitched note start, the tempo map and each track's end.
struct MidiTune {
  struct Note {
    long tick;
    int channel, key;
    bool operator<(const Note& o) const {
      return tick != o.tick ? tick < o.tick : channel != o.channel ? channel < o.channel : key < o.key;
    }
    bool operator==(const Note& o) const { return tick == o.tick && channel == o.channel && key == o.key; }
  };
  int division = 0;
  std::vector<std::pair<long, long>> tempos;  // tick, microseconds per quarter
  std::vector<Note> notes;
  std::vector<long> trackEnds;

  double seconds(long tick) const {
    double total = 0;
    long at = 0, perQuarter = 500000;
    for (const auto& [where, value] : tempos) {
      if (where >= tick) break;
      total += double(where - at) * perQuarter / division / 1e6;
      at = where;
      perQuarter = value;
    }
    return total + double(tick - at) * perQuarter / division / 1e6;
  }
};

bool readMidi(const std::string& path, MidiTune& tune, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t at = 0;
  auto big = [&](int n) {
    long v = 0;
    for (int k = 0; k < n && at < b.size(); ++k) v = v << 8 | b[at++];
    return v;
  };
  auto varLength = [&] {
    long v = 0;
    for (int k = 0; k < 4 && at < b.size(); ++k) {
      const unsigned char c = b[at++];
      v = v << 7 | (c & 0x7F);
      if (!(c & 0x80)) break;
    }
    return v;
  };
  if (b.size() < 14 || std::string(b.begin(), b.begin() + 4) != "MThd") return error = "no MThd", false;
  at = 10;
  const long trackCount = big(2);
  tune.division = static_cast<int>(big(2));
  if (tune.division <= 0) return error = "no ticks per quarter", false;
  for (long t = 0; t < trackCount; ++t) {
    if (at + 8 > b.size() || std::string(b.begin() + at, b.begin() + at + 4) != "MTrk") return error = "no MTrk", false;
    at += 4;
    const size_t length = static_cast<size_t>(big(4));
    const size_t end = at + length;
    if (end > b.size()) return error = "a track runs past the file", false;
    long tick = 0;
    unsigned char status = 0;
    while (at < end) {
      tick += varLength();
      if (b[at] & 0x80) status = b[at++];
      if (status == 0xFF) {
        const unsigned char type = b[at++];
        const size_t metaLength = static_cast<size_t>(varLength());
        if (type == 0x51 && metaLength == 3) tune.tempos.push_back({tick, long(b[at]) << 16 | long(b[at + 1]) << 8 | b[at + 2]});
        at += metaLength;
      } else if (status == 0xF0 || status == 0xF7) {
        at += static_cast<size_t>(varLength());
      } else {
        const int kind = status >> 4;
        const int data = (kind == 0xC || kind == 0xD) ? 1 : 2;
        // Drums repeat every bar in any tune: only the pitched channels tell its length.
        if (kind == 0x9 && b[at + 1] > 0 && (status & 0x0F) != 9) tune.notes.push_back({tick, status & 0x0F, b[at]});
        at += static_cast<size_t>(data);
      }
    }
    tune.trackEnds.push_back(tick);
  }
  std::sort(tune.tempos.begin(), tune.tempos.end());
  std::sort(tune.notes.begin(), tune.notes.end());
  return true;
}

// The shortest whole-bar shift after which the tune plays the same notes again: what a listener
// hears as its loop, however long the file says it is.
long repeatLength(const MidiTune& tune, long total) {
  const long bar = 4L * tune.division;
  for (long period = bar; period < total; period += bar) {
    if (total % period) continue;
    bool same = true;
    for (size_t i = 0; i < tune.notes.size() && same; ++i) {
      MidiTune::Note shifted = tune.notes[i];
      shifted.tick = (shifted.tick + period) % total;
      same = std::binary_search(tune.notes.begin(), tune.notes.end(), shifted);
    }
    if (same) return period;
  }
  return total;
}

// The boss, boss-beaten and ending tunes are short on purpose; every other tune plays under a
// level or the menu for minutes.
const char* const SHORT_TUNES[] = {"graxor1.mid", "graxor2.mid", "graxor3.mid", "reggae.mid", "ending.mid"};

TEST_F(DataTree, EveryLevelTunePlaysAMinuteBeforeItRepeatsAndLoopsInTime) {
  int checked = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator("data/sfx/music")) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() != ".mid") continue;
    SCOPED_TRACE(name);
    MidiTune tune;
    std::string error;
    ASSERT_TRUE(readMidi(entry.path().string(), tune, error)) << error;
    ASSERT_FALSE(tune.notes.empty());
    const long total = *std::max_element(tune.trackEnds.begin(), tune.trackEnds.end());
    // A track that stops early leaves a gap before the loop point; one that runs on shifts it.
    for (long end : tune.trackEnds) EXPECT_EQ(end, total) << "a track ends off the loop point";
    if (std::find(std::begin(SHORT_TUNES), std::end(SHORT_TUNES), name) != std::end(SHORT_TUNES)) continue;
    ++checked;
    EXPECT_GE(tune.seconds(repeatLength(tune, total)), 60.0)
        << "repeats after " << tune.seconds(repeatLength(tune, total)) << " s (the file lasts " << tune.seconds(total) << " s)";
  }
  EXPECT_GT(checked, 0);
}

}  // namespace
