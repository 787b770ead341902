#include "contrast.h"

#include <gtest/gtest.h>

#include <vector>

#include "harness.h"
#include "shell/gamestate.h"

namespace {

struct RatioCase {
  Colour a, b;
  double expected;  // figures from the WCAG's own examples
};

TEST(Contrast, RatiosMatchTheWcagFigures) {
  const RatioCase cases[] = {
      {{0, 0, 0}, {255, 255, 255}, 21.0},
      {{255, 255, 255}, {0, 0, 0}, 21.0},
      {{120, 30, 200}, {120, 30, 200}, 1.0},
      {{119, 119, 119}, {255, 255, 255}, 4.48},
      {{118, 118, 118}, {255, 255, 255}, 4.54},
      {{255, 0, 0}, {255, 255, 255}, 4.0},
      {{0, 0, 255}, {0, 0, 0}, 2.44},
  };
  for (const RatioCase& c : cases)
    EXPECT_NEAR(contrastRatio(c.a, c.b), c.expected, 0.01) << c.a.r << "," << c.a.g << "," << c.a.b << " on " << c.b.r << ","
                                                           << c.b.g << "," << c.b.b;
}

struct BackgroundCase {
  Colour behind;
  bool readable;
};

TEST(Contrast, TheHudInkReadsOnDarkGroundsOnly) {
  const BackgroundCase cases[] = {
      {{0, 0, 0}, true},         {{10, 14, 48}, true},     {{20, 36, 96}, true},
      {{255, 255, 255}, false},  {{96, 160, 240}, false},  {{250, 170, 90}, false},
      {{92, 80, 96}, false},     {{0, 222, 222}, false},
  };
  for (const BackgroundCase& c : cases)
    EXPECT_EQ(contrastRatio(hudInkOver(c.behind), c.behind) >= READABLE_CONTRAST, c.readable)
        << c.behind.r << "," << c.behind.g << "," << c.behind.b;
}

void fillScreen(Uint8 r, Uint8 g, Uint8 b) { SDL_FillRect(GameState.screen, nullptr, SDL_MapRGB(GameState.screen->format, r, g, b)); }

void lightPixel(int x, int y) {
  SDL_Rect at = {static_cast<Sint16>(x), static_cast<Sint16>(y), 1, 1};
  SDL_FillRect(GameState.screen, &at, SDL_MapRGB(GameState.screen->format, 255, 255, 255));
}

struct AreaCase {
  int x, y;
  bool inside;
};

// One light pixel on a black screen lowers the figure only where the HUD line lies.
TEST(Contrast, OnlyTheHudAreaCounts) {
  const AreaCase cases[] = {
      {40, 20, true},  {399, 39, true}, {220, 30, true},  {39, 30, false},
      {400, 30, false}, {220, 19, false}, {220, 40, false}, {600, 300, false},
  };
  for (const AreaCase& c : cases) {
    fillScreen(0, 0, 0);
    lightPixel(c.x, c.y);
    const HudContrast lowest = lowestHudContrast(GameState.screen);
    if (c.inside) {
      EXPECT_LT(lowest.ratio, READABLE_CONTRAST) << c.x << ", " << c.y;
      EXPECT_EQ(lowest.x, c.x);
      EXPECT_EQ(lowest.y, c.y);
    } else {
      EXPECT_GE(lowest.ratio, READABLE_CONTRAST) << c.x << ", " << c.y;
    }
  }
}

// The fast measure of the line in play agrees with the WCAG figure for every grey, and with
// a few colours of the levels' stone, brick and sky.
TEST(Contrast, DimPixelsAreThoseUnderThreeToOne) {
  std::vector<Colour> colours;
  for (int v = 0; v < 256; ++v) colours.push_back({double(v), double(v), double(v)});
  for (Colour c : std::vector<Colour>{{150, 142, 150}, {93, 88, 93}, {40, 29, 19}, {110, 100, 130}, {96, 160, 240},
                                      {250, 252, 255}, {118, 46, 38}, {0, 222, 222}})
    colours.push_back(c);
  int dimGreys = 0;
  for (const Colour& c : colours) {
    const bool dim = contrastRatio(hudInkOver(c), c) < 3.0;
    EXPECT_EQ(dimBehindHud(Uint8(c.r), Uint8(c.g), Uint8(c.b)), dim) << c.r << "," << c.g << "," << c.b;
    if (c.r == c.g && c.g == c.b && dim) ++dimGreys;
  }
  // Black reads, white does not: the border lies between.
  EXPECT_GT(dimGreys, 0);
  EXPECT_LT(dimGreys, 256);
}

struct ShareCase {
  SDL_Rect bright;  // a white rectangle on a black screen
  double share;     // of the 360 x 20 pixels of the line's area
};

TEST(Contrast, TheDimShareCountsOnlyTheLinesArea) {
  const ShareCase cases[] = {
      {{0, 0, 0, 0}, 0.0},
      {{40, 20, 72, 10}, 0.1},        // a tenth, all inside
      {{40, 20, 360, 20}, 1.0},       // all of it
      {{0, 0, 80, 30}, 400 / 7200.0}, // 40 x 10 of it inside
      {{380, 35, 100, 100}, 100 / 7200.0},
      {{400, 20, 100, 20}, 0.0},      // right of it
      {{40, 40, 360, 40}, 0.0},       // below it
  };
  for (const ShareCase& c : cases) {
    fillScreen(0, 0, 0);
    SDL_Rect bright = c.bright;
    SDL_FillRect(GameState.screen, &bright, SDL_MapRGB(GameState.screen->format, 255, 255, 255));
    const HudBand band = measureHudBand(GameState.screen);
    EXPECT_NEAR(band.dimShare, c.share, 1e-9) << c.bright.x << ", " << c.bright.y;
    EXPECT_EQ(band.lowest.ratio < LEGIBLE_CONTRAST, c.share > 0) << c.bright.x << ", " << c.bright.y;
  }
}

}  // namespace
