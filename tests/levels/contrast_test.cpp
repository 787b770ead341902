#include "contrast.h"

#include <gtest/gtest.h>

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

}  // namespace
